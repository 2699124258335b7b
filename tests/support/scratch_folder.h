#pragma once

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace vrn::testing {

// A fresh folder of a test's or a benchmark's own under the system's temporary folder, named
// `stem` and a random number, removed with everything in it when the object goes.
class ScratchFolder {
public:
    // Who may look into the folder: whom the umask lets, or its owner alone (for a settings
    // store, or files others need not see).
    enum class Lookers { AsTheUmaskLets, OwnerAlone };

    explicit ScratchFolder(const std::string& stem = "vrn-test",
                           Lookers lookers = Lookers::AsTheUmaskLets) {
        std::random_device random;
        do {
            path_ = std::filesystem::temp_directory_path() /
                    (stem + "-" + std::to_string(random()) + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
        if (lookers == Lookers::OwnerAlone) {
            std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace);
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` in the folder.
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

    // The names of what the folder holds, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            found.push_back(entry.path().filename().string());
        }
        std::ranges::sort(found);
        return found;
    }

private:
    std::filesystem::path path_;
};

}  // namespace vrn::testing
