/*
 * Reads the plain-text drawing template and stencil files, which use bracketed sections holding
 * "Key = Value" lines. It also finds the installed template folder and looks up stencil masters by
 * name. ReadSections splits a file into sections and records each entry's line number.
 * ApplyEntries passes each entry to a per-section lambda, and those lambdas parse values with
 * PositiveNumber, YesNo and Colour. Any problem, whether an unknown section or key or a bad value,
 * becomes a DrawingError naming the file and line. DrawingStencilFile wraps the masters read by
 * ReadDrawingStencil.
 */
#include "platform/drawing_template.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <istream>
#include <memory>
#include <system_error>
#include <utility>

#include "model/file/plain_file_buffer.h"

namespace vrn {

namespace {

// Both prefixes end in a space, and sizeof counts the terminating NUL. So for "[Style Box]",
// sizeof kStyleSection - 1 is 6 and the style name is "Box".
constexpr char kMasterSection[] = "Master ";
constexpr char kStyleSection[] = "Style ";

// Trims spaces, tabs and carriage returns, so files with CRLF line ends read the same as others. A
// line of nothing but those characters gives an empty string.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// One "[Section]" of a template file: its "Key = Value" lines, each with its line number.
struct Section {
    std::string name;
    int line = 0;
    // Entries are kept in file order, duplicates included, so a repeated key is applied twice and
    // the later value wins.
    std::vector<std::pair<std::string, std::pair<std::string, int>>> entries;
};

// Reads the sections of `file`; `#` starts a comment line.
std::vector<Section> ReadSections(const std::filesystem::path& file) {
    // The template folder is the user's to choose: a named pipe there is refused, not waited on.
    std::unique_ptr<PlainFileBuffer> buffer;
    try {
        buffer = std::make_unique<PlainFileBuffer>(file);
    } catch (const std::system_error& error) {
        throw DrawingError("The drawing file '" + file.string() +
                           "' cannot be opened: " + error.what() + ".");
    }
    std::istream in(buffer.get());
    std::vector<Section> sections;
    std::string raw;
    int number = 0;
    // number counts every line, including blank and comment lines, so reported line numbers match
    // the file.
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = Trimmed(raw);
        // '#' marks a comment only as the first non-blank character. Anywhere else it stays part
        // of a key or value.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto where = "'" + file.string() + "', line " + std::to_string(number);
        if (line.front() == '[') {
            // A lone "[" fails here too, since it is both the first and last character. "[]" gives
            // a section with an empty name, which the callers reject as unknown.
            if (line.back() != ']') {
                throw DrawingError("A section name lacks its closing bracket in " + where + ".");
            }
            sections.push_back({Trimmed(line.substr(1, line.size() - 2)), number, {}});
            continue;
        }
        // The split is at the first '=', so a value may itself contain '='. An entry that appears
        // before any section header is refused.
        const auto equals = line.find('=');
        if (equals == std::string::npos || sections.empty()) {
            throw DrawingError("Expected \"Name = Value\" inside a section in " + where + ".");
        }
        sections.back().entries.push_back(
            {Trimmed(line.substr(0, equals)), {Trimmed(line.substr(equals + 1)), number}});
    }
    return sections;
}

// Applies each entry of `section` through `apply`, which returns false for a key it does not
// know; any failure names the file and line.
void ApplyEntries(const std::filesystem::path& file, const Section& section,
                  const std::function<bool(const std::string&, const std::string&)>& apply) {
    for (const auto& [key, value] : section.entries) {
        const auto where = "'" + file.string() + "', line " + std::to_string(value.second);
        try {
            if (!apply(key, value.first)) {
                throw DrawingError("unknown setting \"" + key + "\"");
            }
        } catch (const DrawingError& error) {
            throw DrawingError(std::string(error.what()) + " in " + where + ".");
        }
    }
}

double PositiveNumber(const std::string& text) {
    double value = 0;
    // from_chars ignores the locale, so '.' is always the decimal point. It rejects a leading '+'.
    // The end check refuses trailing text such as "2in". isfinite refuses "inf" and "nan", which
    // from_chars would accept.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value <= 0) {
        throw DrawingError("\"" + text + "\" is not a positive number");
    }
    return value;
}

bool YesNo(const std::string& text) {
    // Only lowercase "yes" and "no" are accepted. "Yes" or "true" throw.
    if (text == "yes") {
        return true;
    }
    if (text == "no") {
        return false;
    }
    throw DrawingError("\"" + text + "\" is neither yes nor no");
}

std::string Colour(const std::string& text) {
    // Accepts '#' followed by exactly six hex digits in either case, and returns the text
    // unchanged rather than normalised.
    const bool valid = text.size() == 7 && text[0] == '#' &&
                       text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!valid) {
        throw DrawingError("\"" + text + "\" is not a colour of the form #RRGGBB");
    }
    return text;
}

// Shared by style sections and stencil masters. It returns false for a key it does not handle so
// that ApplyEntries reports it as unknown.
bool ApplyLook(DrawingLook& look, const std::string& key, const std::string& value) {
    if (key == "Outline") {
        look.outline = YesNo(value);
    } else if (key == "Fill") {
        look.filled = YesNo(value);
    } else if (key == "LineColor") {
        look.lineColor = Colour(value);
    } else if (key == "LineWeight") {
        look.lineWeight = PositiveNumber(value);
    } else if (key == "FillColor") {
        look.fillColor = Colour(value);
    } else {
        return false;
    }
    return true;
}

}  // namespace

DrawingTemplate ReadDrawingTemplate(const std::filesystem::path& file) {
    DrawingTemplate layout;
    // Settings start from DrawingTemplate's defaults. Sections may repeat, and later entries
    // override earlier ones.
    for (const Section& section : ReadSections(file)) {
        if (section.name == "Page") {
            ApplyEntries(file, section, [&layout](const std::string& key, const std::string& v) {
                double* target = key == "Width"    ? &layout.pageWidth
                                 : key == "Height" ? &layout.pageHeight
                                 : key == "Margin" ? &layout.margin
                                                   : nullptr;
                // The comma expression assigns the parsed value and then yields true. A key
                // outside the three leaves target null and returns false.
                return target != nullptr && (*target = PositiveNumber(v), true);
            });
        } else if (section.name == "Text") {
            ApplyEntries(file, section, [&layout](const std::string& key, const std::string& v) {
                if (key == "Font") {
                    layout.font = v;
                } else if (key == "Size") {
                    layout.fontSize = PositiveNumber(v);
                } else if (key == "Color") {
                    layout.textColor = Colour(v);
                } else {
                    return false;
                }
                return true;
            });
        } else if (section.name.starts_with(kStyleSection)) {
            // operator[] creates the look on first use, so two sections for the same style merge
            // into one look.
            DrawingLook& look = layout.styles[section.name.substr(sizeof kStyleSection - 1)];
            ApplyEntries(file, section, [&look](const std::string& key, const std::string& v) {
                return ApplyLook(look, key, v);
            });
        } else if (section.name == "Stencil") {
            ApplyEntries(file, section, [&layout](const std::string& key, const std::string& v) {
                return key == "File" && (layout.stencilFile = v, true);
            });
        } else {
            throw DrawingError("Unknown section [" + section.name + "] in '" + file.string() +
                               "', line " + std::to_string(section.line) + ".");
        }
    }
    return layout;
}

std::vector<MasterDefinition> ReadDrawingStencil(const std::filesystem::path& file) {
    std::vector<MasterDefinition> masters;
    for (const Section& section : ReadSections(file)) {
        // Every section must be a master. Two sections with the same name give two masters, and
        // Item finds only the first of them.
        if (!section.name.starts_with(kMasterSection)) {
            throw DrawingError("Unknown section [" + section.name + "] in '" + file.string() +
                               "', line " + std::to_string(section.line) + ".");
        }
        MasterDefinition& master = masters.emplace_back();
        master.name = section.name.substr(sizeof kMasterSection - 1);
        ApplyEntries(file, section, [&master](const std::string& key, const std::string& v) {
            if (key == "Kind") {
                if (v != "rectangle" && v != "line") {
                    throw DrawingError("\"" + v + "\" is neither rectangle nor line");
                }
                master.kind = v == "line" ? MasterKind::Line : MasterKind::Rectangle;
            } else if (key == "Width") {
                master.width = PositiveNumber(v);
            } else if (key == "Height") {
                master.height = PositiveNumber(v);
            } else {
                return ApplyLook(master.look, key, v);
            }
            return true;
        });
    }
    // A stencil with no sections at all is refused, so every stencil offers at least one master.
    if (masters.empty()) {
        throw DrawingError("The stencil '" + file.string() + "' holds no master.");
    }
    return masters;
}

std::filesystem::path FindDrawingTemplateFolder(const std::filesystem::path& programFolder) {
    std::error_code ignored;
    // If absolute() fails, the path is empty, the loop never runs and the result is empty.
    // Filesystem errors along the way count as "not found" rather than throwing.
    for (std::filesystem::path folder = std::filesystem::absolute(programFolder, ignored);
         !folder.empty(); folder = folder.parent_path()) {
        const std::filesystem::path candidate = folder / kInstalledTemplateFolder;
        // Checks for the template file inside the template folder at each ancestor level, but
        // returns the folder itself. For a program in /opt/app/bin, it tries /opt/app/bin,
        // /opt/app, /opt and finally /.
        if (std::filesystem::is_regular_file(candidate / kDrawingTemplateFile, ignored)) {
            return candidate;
        }
        // At the root, parent_path() returns the same path, so this break is what ends the walk
        // there.
        if (folder == folder.parent_path()) {
            break;
        }
    }
    return {};
}

DrawingStencilFile::DrawingStencilFile(const std::vector<MasterDefinition>& masters) {
    for (const auto& master : masters) {
        masters_.push_back(std::make_unique<StencilMaster>(master));
    }
}

std::unique_ptr<DrawingStencilFile> DrawingStencilFile::Open(const std::filesystem::path& file) {
    return std::make_unique<DrawingStencilFile>(ReadDrawingStencil(file));
}

// Linear search by exact name, returning the first match. An unknown name throws.
const DrawingMaster& DrawingStencilFile::Item(const std::string& name) const {
    for (const auto& master : masters_) {
        if (master->Name() == name) {
            return *master;
        }
    }
    throw DrawingError("The stencil has no master called '" + name + "'.");
}

}  // namespace vrn
