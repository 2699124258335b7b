/*
 * Answers whether one entity key reaches another by climbing generalization links, and an entity
 * counts as its own generalization. The walk is depth-first over a stack of keys. It loads a fresh
 * worker for each key, and all of it runs inside one read transaction.
 */
#include "server/entities/generalization.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "server/database/db.h"
#include "server/database/transaction.h"
#include "server/entities/generic.h"

namespace kt {

bool IsGeneralizationOf(std::int32_t entityKey, std::int32_t generalizationKey) {
    if (entityKey == generalizationKey) {
        return true;
    }
    LibraryTransaction reading(global_db().database(), Transaction::Mode::Read);
    std::unordered_set<std::int32_t> visited;
    std::vector<std::int32_t> pending{entityKey};
    std::vector<std::int32_t> parents;
    while (!pending.empty()) {
        const std::int32_t key = pending.back();
        pending.pop_back();
        if (key == generalizationKey) {
            return true;
        }
        // The visited set skips a key that was already walked, so a cycle such as A to B and back
        // to A ends.
        if (!visited.insert(key).second) {
            continue;
        }
        generic worker;
        worker.Init(key);
        worker.GetGenIDs(parents);
        // Pushed last to first, so that the first generalization is walked first.
        for (std::size_t i = parents.size(); i-- > 1;) {
            pending.push_back(parents[i]);
        }
    }
    return false;
}

}  // namespace kt
