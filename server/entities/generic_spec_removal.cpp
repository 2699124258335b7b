// Taking an entity out of one of its generalizations, and deleting it when that was its last.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "server/attributes/obj_relation.h"
#include "server/database/catalogue_messages.h"
#include "server/database/db.h"
#include "server/database/errors.h"
#include "server/database/object_id.h"
#include "server/database/time_stamp.h"
#include "server/database/transaction.h"
#include "server/database/type_codes.h"
#include "server/entities/entities.h"
#include "server/entities/entity.h"
#include "server/entities/generic.h"
#include "server/entities/obj_relations.h"

namespace kt {

namespace {

// Raised with its number as it stands, not offset like the numbered catalogue errors.
constexpr std::int32_t kSpecRemovalFailed = 666;
// Source name given with every error that RemoveFromSpec wraps and with the not-a-specialization
// error.
constexpr std::string_view kSpecRemovalSource = "RemoveFromSpec";

// The first live link from `parent` to `child` (of `type`, when given).
std::optional<std::int32_t> firstLink(std::int32_t parent, std::int32_t child,
                                      std::optional<std::int16_t> type = std::nullopt) {
    // The lowest live spec_id wins. Without a type, a link of any kind between the two entities
    // matches.
    const Recordset rows =
        type ? global_db().CreateSnapshot(
                   "SELECT spec_id FROM Specialization WHERE spec_parent_ent_id = ? AND "
                   "spec_child_ent_id = ? AND spec_type = ? AND spec_deleted = 0 ORDER BY spec_id "
                   "LIMIT 1",
                   parent, child, *type)
             : global_db().CreateSnapshot(
                   "SELECT spec_id FROM Specialization WHERE spec_parent_ent_id = ? AND "
                   "spec_child_ent_id = ? AND spec_deleted = 0 ORDER BY spec_id LIMIT 1",
                   parent, child);
    if (rows.eof()) {
        return std::nullopt;
    }
    return rows["spec_id"].asLong();
}

void unlink(std::int32_t specId) {
    // Only the deleted flag is set and no spec count changes here, so each caller pairs the call
    // with its own UpdateSpecCount.
    global_db().Execute("UPDATE Specialization SET spec_deleted = 1 WHERE spec_id = ?", specId);
}

bool contains(const std::vector<std::int32_t>& keys, std::int32_t key) {
    // Element 0 is not a key.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (keys[i] == key) {
            return true;
        }
    }
    return false;
}

// The first decomposition relation in `slot` among those of the generalizations, in order.
std::shared_ptr<ObjRelation> slotFilledBy(const std::vector<std::int32_t>& generalizations,
                                          std::int32_t slot) {
    // Lists from GetGenIDs hold no key at index 0, so the walk starts at 1. Generalizations are
    // asked in list order, and the first relation in the slot wins.
    for (std::size_t i = 1; i < generalizations.size(); ++i) {
        const auto relations = workerFor(generalizations[i])->GetDecompRelations();
        for (const auto& relation : *relations) {
            if (relation->SlotID() == slot) {
                return relation;
            }
        }
    }
    return nullptr;
}

// Marks deleted the live relations at `key` in one column and recounts the entity at the other
// end of each.
void dropRelations(std::int32_t key, bool startingHere) {
    // The matching rows are read into a snapshot first, then marked one by one by their own keys.
    Recordset rows = global_db().CreateSnapshot(
        startingHere ? "SELECT rel_id, rel_end_ent_id AS other FROM Relation WHERE "
                       "rel_start_ent_id = ? AND rel_deleted = 0 ORDER BY rel_id"
                     : "SELECT rel_id, rel_start_ent_id AS other FROM Relation WHERE "
                       "rel_end_ent_id = ? AND rel_deleted = 0 ORDER BY rel_id",
        key);
    for (; !rows.eof(); rows.moveNext()) {
        // The entity at the other end is loaded before its relation is marked and recounted after,
        // so its cached counts leave out the dropped relation.
        const auto other = workerFor(rows["other"].asLong());
        global_db().Execute("UPDATE Relation SET rel_deleted = 1 WHERE rel_id = ?",
                            rows["rel_id"].asLong());
        other->UpdateCachedCounts();
    }
}

}  // namespace

// Looks at the direct generalizations of this activity that are themselves children of
// ParentActivity. The first one typed as a bundle wins, in link order.
std::shared_ptr<generic> generic::GetParentBundleForActivity(const generic& ParentActivity,
                                                             bool Quiet, bool& Found) const {
    // The live bundle links into this activity whose bundle the given activity holds.
    Recordset rows = global_db().CreateSnapshot(
        "SELECT DISTINCT inner_link.spec_parent_ent_id FROM Specialization AS inner_link, "
        "Specialization AS outer_link WHERE inner_link.spec_child_ent_id = ? AND "
        "inner_link.spec_type = ? AND inner_link.spec_deleted = 0 AND "
        "outer_link.spec_parent_ent_id = ? AND outer_link.spec_child_ent_id = "
        "inner_link.spec_parent_ent_id ORDER BY inner_link.spec_id",
        record_.id, direct_specialization, ParentActivity.ID());
    for (; !rows.eof(); rows.moveNext()) {
        auto candidate = workerFor(rows["spec_parent_ent_id"].asLong());
        if (candidate->hasType(EntityType::Bundle)) {
            Found = true;
            return candidate;
        }
    }
    // With Quiet false, a miss throws and Found keeps whatever the caller set. With Quiet true,
    // the caller gets null and Found false.
    if (!Quiet) {
        throw catalogueError(msg::BundleNotFound);
    }
    Found = false;
    return nullptr;
}

// The whole cascade runs in one transaction. Any std::exception comes out as error 666 with this
// source and the original text.
bool generic::RemoveFromSpec(generic& ParentGen) {
    try {
        LibraryTransaction operation(global_db().database());
        std::unordered_set<std::int32_t> removed;
        const bool left = leaveGeneralization(ParentGen, removed);
        operation.commit();
        // The set is filled only when this entity ran out of generalizations, and its own key goes
        // in first.
        if (!removed.empty()) {
            Init(record_.id);  // the copy now reads deleted too
        }
        return left;
    } catch (const std::exception& error) {
        throw plainError(kSpecRemovalFailed, std::string(kSpecRemovalSource), error.what());
    }
}

bool generic::leaveGeneralization(generic& generalization,
                                  std::unordered_set<std::int32_t>& removed) {
    if (!bound_ || !generalization.isBound()) {
        throw catalogueError(msg::EntityNotPresent);
    }
    // Reloaded so that the checks and counts below use the stored row.
    Init(record_.id);
    refuseChange();

    // A bundle holding an activity loses its newest live link to it, and then the activity that
    // owns the bundle loses its first link.
    if (generalization.hasType(EntityType::Bundle) && hasType(EntityType::Activity)) {
        // The last link from the bundle, as a bundle may hold an activity more than once.
        Recordset links = global_db().CreateSnapshot(
            "SELECT spec_id FROM Specialization WHERE spec_child_ent_id = ? AND spec_type = ? "
            "AND spec_deleted = 0 AND spec_parent_ent_id = ? ORDER BY spec_id DESC LIMIT 1",
            record_.id, direct_specialization, generalization.ID());
        if (links.eof()) {
            return false;  // not a member: nothing to take it out of
        }
        // The bundle's count drops before the link goes. With no live link the function has
        // already returned false, so no count changes.
        generalization.UpdateSpecCount(-1);
        unlink(links["spec_id"].asLong());
        if (const auto activity = generalization.GetParentGenForBundle()) {
            // A link of any kind from the owning activity counts here, lowest spec_id first, and
            // that activity's count drops with it.
            if (const auto link = firstLink(activity->ID(), record_.id)) {
                activity->UpdateSpecCount(-1);
                unlink(*link);
            }
        }
    } else {
        std::vector<std::int32_t> generalizations;
        GetGenIDs(generalizations);
        // Outside the list this is an error, whereas the bundle branch above answers false.
        if (!contains(generalizations, generalization.ID())) {
            throw plainError(kSpecRemovalFailed, std::string(kSpecRemovalSource),
                             record_.name + " is not a specialization of " + generalization.Name());
        }
        if (generalization.hasType(EntityType::Activity)) {
            // Leaving an activity drops its count whether or not a bundle is found. When one is
            // found, every live link from that bundle to this entity goes, not only the first.
            bool found = false;
            const auto bundle = GetParentBundleForActivity(generalization, true, found);
            generalization.UpdateSpecCount(-1);
            if (found) {
                bundle->UpdateSpecCount(-1);
                global_db().Execute(
                    "UPDATE Specialization SET spec_deleted = 1 WHERE spec_parent_ent_id = ? AND "
                    "spec_child_ent_id = ? AND spec_deleted = 0",
                    bundle->ID(), record_.id);
            }
            // Then the activity's own cache link is unlinked, when one exists.
            if (const auto link = firstLink(generalization.ID(), record_.id,
                                            static_cast<std::int16_t>(cache_specialization))) {
                unlink(*link);
            }
        } else if (const auto link = firstLink(generalization.ID(), record_.id)) {
            unlink(*link);
            generalization.UpdateSpecCount(-1);
        }
    }

    std::vector<std::int32_t> remaining;
    GetGenIDs(remaining);
    // A size of 1 or less means no generalization is left past index 0. The entity is then deleted
    // along with everything below it, and the function answers true.
    if (remaining.size() <= 1) {
        removeFromHierarchy(generalization, removed);
        return true;
    }
    // The slots the generalization filled follow another generalization that fills them;
    // the children of the others leave.
    const auto own = GetDecompRelations();
    const auto given = generalization.GetDecompRelations();
    for (const auto& inherited : *given) {
        const std::int32_t slot = inherited->SlotID();
        for (const auto& relation : *own) {
            if (relation->SlotID() != slot) {
                continue;
            }
            if (const auto source = slotFilledBy(remaining, slot)) {
                relation->SetInheritedFromRelID(source->ID());
                break;
            }
            // No break follows, so every own relation in a slot that no remaining generalization
            // fills is taken out.
            workerFor(KeyOfID(relation->EndID()))->RemoveFromDecomp(*this, slot, "", false, false);
        }
    }
    return true;
}

void generic::removeFromHierarchy(const generic& generalization,
                                  std::unordered_set<std::int32_t>& removed) {
    // The key goes in first, so a specialization reached again through a cycle or a second path is
    // skipped below.
    removed.insert(record_.id);
    // What hangs below is read before anything changes.
    std::vector<std::int32_t> bundles;
    // Bundles are deleted only when an activity leaves an activity. Their keys are read before any
    // row changes.
    if (generalization.hasType(EntityType::Activity) && hasType(EntityType::Activity)) {
        const auto owned = GetBundles();
        for (const auto& bundle : *owned) {
            bundles.push_back(bundle->GetGeneric()->ID());
        }
    }
    std::vector<std::int32_t> specializations;
    GetSpecIDs(specializations);

    for (const std::int32_t bundle : bundles) {
        // Every relation at either end of each bundle, and the bundle's entity row, are marked
        // deleted. No counts are updated for bundles.
        global_db().Execute("UPDATE Relation SET rel_deleted = 1 WHERE rel_end_ent_id = ?", bundle);
        global_db().Execute("UPDATE Relation SET rel_deleted = 1 WHERE rel_start_ent_id = ?",
                            bundle);
        global_db().Execute(
            "UPDATE Entity SET ent_deleted = 1, ent_last_modified = ? WHERE ent_id = ?",
            TimeStamp::now().lastModified(), bundle);
    }
    // Index 0 is skipped. Each live specialization not yet removed leaves this entity in turn,
    // which may delete it too and recurse further down.
    for (std::size_t i = 1; i < specializations.size(); ++i) {
        if (removed.contains(specializations[i])) {
            continue;
        }
        const auto specialization = workerFor(specializations[i]);
        if (!specialization->Deleted()) {
            specialization->leaveGeneralization(*this, removed);
        }
    }
    // Relations ending here go first, then those starting here, and each one recounts the entity
    // at its other end.
    dropRelations(record_.id, false);
    dropRelations(record_.id, true);
    // The row goes last: the specializations above read this entity's decomposition as they
    // leave it, and its readers refuse a deleted entity.
    global_db().Execute("UPDATE Entity SET ent_deleted = 1, ent_last_modified = ? WHERE ent_id = ?",
                        TimeStamp::now().lastModified(), record_.id);
}

}  // namespace kt
