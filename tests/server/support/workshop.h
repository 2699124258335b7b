#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kt {
class ObjRelation;
}

namespace kt::test {

// The workshop, catalogue content that tests of changes in a context start from. The activity
// "Plant" decomposes into the thing "Mixer" (slot 5, relation "to mixer"), the activity "Oven"
// (slot 6, "to oven"), its own port "Feed" (slot 7, "to feed") and the dependency "Pipe" (slot 8,
// "to pipe"). "Mixer" has the port "Out" (slot 12, "to out"), "Oven" the port "Heat" (slot 15,
// "to heat"), "Pipe" the port "Valve" (slot 16, "to valve"). "Plant A" is a specialization of
// "Plant" that inherited the decomposition.
struct Workshop {
    std::int32_t plant = 0, plantA = 0, mixer = 0, oven = 0, feed = 0, pipe = 0, out = 0, heat = 0,
                 valve = 0;

    // Writes the workshop into the catalogue open as the shared database object.
    static Workshop make();
};

// Puts `child` into `parent`'s decomposition in `slot` through the entity model, the relation
// named `uid` (a generated name where empty); returns the relation.
std::shared_ptr<ObjRelation> Decompose(std::int32_t parent, std::int32_t child, std::int32_t slot,
                                       const std::string& uid = "");

}  // namespace kt::test
