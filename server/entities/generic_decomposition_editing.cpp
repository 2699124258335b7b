// The worker's side of decomposition editing: taking a child out of a slot, and putting a new
// child in the slot of an old one, followed down the specializations by the slot unique ID.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "server/attributes/obj_rel_attribute.h"
#include "server/attributes/obj_relation.h"
#include "server/attributes/relation_fields.h"
#include "server/database/catalogue_messages.h"
#include "server/database/db.h"
#include "server/database/errors.h"
#include "server/database/object_id.h"
#include "server/database/transaction.h"
#include "server/database/type_codes.h"
#include "server/entities/entities.h"
#include "server/entities/generic.h"
#include "server/entities/obj_rel_attributes.h"
#include "server/entities/obj_relations.h"
#include "server/entities/slot_path.h"
#include "server/entities/specialization_walk.h"

namespace kt {

namespace {

// Raised as it stands, not offset: hosts test for this number.
constexpr std::int32_t kDecompositionEditFailed = 666;
// The decomposition relation type as the small integer stored in rel_Type, bound into each query
// below.
constexpr std::int16_t kDecomposition = static_cast<std::int16_t>(RelationType::Decomposition);

// Soft-deletes the child's relation (or, with wholeSlot, every relation) of the slot under
// `parent`; the number of rows it took.
int removeFromSlot(const generic& child, const generic& parent, const std::string& slotUniqueId,
                   bool wholeSlot) {
    // Both UPDATEs touch only live rows (rel_deleted = 0), so a row already taken out is never
    // counted twice, and the count returned is what the caller subtracts from the decomposition
    // count.
    Database& database = global_db().database();
    // With wholeSlot the child is left out of the filter, so every live decomposition row of that
    // slot under the parent goes, whatever entity it ends at.
    if (wholeSlot) {
        database.execute(
            "UPDATE Relation SET rel_deleted = 1 WHERE rel_start_ent_id = ? AND rel_Type = ? AND "
            "rel_slot_unique_id = ? AND rel_deleted = 0",
            parent.ID(), kDecomposition, slotUniqueId);
    } else {
        database.execute(
            "UPDATE Relation SET rel_deleted = 1 WHERE rel_end_ent_id = ? AND rel_start_ent_id = "
            "? AND rel_Type = ? AND rel_slot_unique_id = ? AND rel_deleted = 0",
            child.ID(), parent.ID(), kDecomposition, slotUniqueId);
    }
    // changes() is read straight after the UPDATE, so it reports the rows of that one statement;
    // zero when nothing matched.
    return database.changes();
}

// The keys of the ports below `key`, through ports only, each once; deleted ones count too, so
// that a deleted child's connectors are found.
std::unordered_set<std::int32_t> portsBelow(std::int32_t key) {
    // `ports` is also the visited set: a key already inserted is never pushed again, which ends
    // the walk on cycles and keeps each port once.
    std::unordered_set<std::int32_t> ports;
    // Depth first through an explicit stack, seeded with `key` itself; `key` enters the result
    // only if some port leads back to it.
    std::vector<std::int32_t> pending{key};
    while (!pending.empty()) {
        // Only relation types 1 and 8 whose end is a Port are followed; the Entity side has no
        // deletion filter, so ports of deleted entities are still reached.
        Recordset rows = global_db().CreateSnapshot(
            "SELECT Relation.rel_end_ent_id FROM Relation JOIN Entity ON Entity.ent_id = "
            "Relation.rel_end_ent_id WHERE Relation.rel_start_ent_id = ? AND Relation.rel_Type IN "
            "(1, 8) AND Relation.rel_deleted = 0 AND Entity.ent_type = ?",
            pending.back(), EntityType::Port);
        // Popped only after the query has bound pending.back() as its start key.
        pending.pop_back();
        for (; !rows.eof(); rows.moveNext()) {
            const std::int32_t port = rows["rel_end_ent_id"].asLong();
            // insert(...).second is true only for a key not seen before, and only such keys are
            // expanded.
            if (ports.insert(port).second) {
                pending.push_back(port);
            }
        }
    }
    return ports;
}

// The connectors of the child's ports drawn in `parent` whose context path passes through
// `slot` go with the child.
void removeConnectorsThrough(const generic& child, generic& parent, std::int32_t slot) {
    const auto ports = portsBelow(child.ID());
    // With no ports below the child no connector can belong to it, so the parent's connectors are
    // not read at all.
    if (ports.empty()) {
        return;
    }
    const auto connectors = parent.GetContextConnectors(false);
    for (const auto& connector : *connectors) {
        const bool ofChild = ports.contains(KeyOfID(connector->StartID())) ||
                             ports.contains(KeyOfID(connector->EndID()));
        // Both tests must hold: a connector of the child's port drawn through another slot stays,
        // as does one through this slot between other ports.
        if (ofChild && contextPathHasSlot(connector->ContextPath(), slot)) {
            parent.RemoveConnectorSlot(*connector);
        }
    }
}

// The relations drawn in `parent` between its children (17 to 19) that end (start) at the old
// child through `slot` move to the new child.
void redirectRelationsInContext(const generic& parent, const generic& oldChild,
                                const generic& newChild, std::int32_t slot) {
    // The slot is compared as text with the slot parts cut from each context path, so slot 42
    // matches only the part "42".
    const std::string slotText = std::to_string(slot);
    // The numbered placeholder ?2 appears twice, so the one bound value, the old child's ID, is
    // matched at either end of the relation.
    Recordset rows = global_db().CreateSnapshot(
        "SELECT rel_id, rel_start_ent_id, rel_end_ent_id, rel_context_path FROM Relation WHERE "
        "rel_context_ent_id = ? AND (rel_end_ent_id = ?2 OR rel_start_ent_id = ?2) AND rel_Type "
        "IN (17, 18, 19) AND rel_deleted = 0 ORDER BY rel_id",
        parent.ID(), oldChild.ID());
    for (; !rows.eof(); rows.moveNext()) {
        const std::string path = rows["rel_context_path"].asText();
        const std::int32_t key = rows["rel_id"].asLong();
        // A row ending at the old child is judged only by the end part of its path, and the start
        // branch is tried only when the end is not the old child. A row with the old child at both
        // ends therefore has only its end moved.
        if (rows["rel_end_ent_id"].asLong() == oldChild.ID()) {
            if (endSlotPart(path) == slotText) {
                global_db().Execute("UPDATE Relation SET rel_end_ent_id = ? WHERE rel_id = ?",
                                    newChild.ID(), key);
            }
        } else if (startSlotPart(path) == slotText) {
            global_db().Execute("UPDATE Relation SET rel_start_ent_id = ? WHERE rel_id = ?",
                                newChild.ID(), key);
        }
    }
}

// Puts `newChild` in the slot of the parent's relation to `oldChild`, then takes the old child
// out of it; the new relation.
std::shared_ptr<ObjRelation> replaceChild(generic& parent, std::int32_t relationID,
                                          const generic& oldChild, const generic& newChild,
                                          const std::string& UID, bool copyAttributes) {
    // Every step below runs inside this transaction, and commit() is reached only when all of them
    // succeeded.
    LibraryTransaction operation(global_db().database());
    // The relation must be live and join exactly this parent to this old child; any other rel_id
    // raises RelationDoesNotExist.
    Recordset row = global_db().CreateSnapshot(
        "SELECT * FROM Relation WHERE rel_id = ? AND rel_start_ent_id = ? AND rel_end_ent_id = ? "
        "AND rel_deleted = 0",
        KeyOfID(relationID), parent.ID(), oldChild.ID());
    if (row.eof()) {
        throw catalogueError(msg::RelationDoesNotExist);
    }
    auto old = std::make_shared<ObjRelation>();
    old->InitFromFields(readRelationFields(row));
    // The new decomposition takes the old relation's slot ID, display order and slot unique ID, so
    // it sits where the old child sat and later walks by slot unique ID find it; UID goes to the
    // new relation.
    auto made = parent.AddDecomposition(newChild, old->SlotID(), old->DisplayOrder(), UID,
                                        old->SlotUniqueID());
    // Only ReplaceInDecomp asks for the old relation's attributes to be copied by name and value;
    // ReFineInDecomp passes false.
    if (copyAttributes) {
        const auto attributes = old->GetAttributes();
        for (const auto& attribute : *attributes) {
            made->AddNewAttribute(attribute->Name(), attribute->Value());
        }
    }
    // Runs before the old child leaves the slot, while the relations drawn in the parent still
    // point at it.
    redirectRelationsInContext(parent, oldChild, newChild, old->SlotID());
    // A copy is made because oldChild is const. The empty slot UID makes RemoveFromDecomp find the
    // old child's row by slot ID. With delete_slot false only rows ending at the old child go, so
    // the new relation that shares the slot is untouched, and keepConnectors leaves the connectors
    // in place.
    generic(oldChild).RemoveFromDecomp(parent, old->SlotID(), "", false, true);
    operation.commit();
    return made;
}

}  // namespace

// True when the parent has a live row with this slot unique ID; with wholeSlot any end counts,
// otherwise the row must end at this entity. rel_Type is not filtered here.
bool generic::GetDecompRelBySlotUID(const generic& parent, const std::string& SlotUID,
                                    bool wholeSlot) const {
    const Recordset rows =
        wholeSlot ? global_db().CreateSnapshot(
                        "SELECT rel_id FROM Relation WHERE rel_start_ent_id = ? AND "
                        "rel_slot_unique_id = ? AND rel_deleted = 0",
                        parent.ID(), SlotUID)
                  : global_db().CreateSnapshot(
                        "SELECT rel_id FROM Relation WHERE rel_start_ent_id = ? AND "
                        "rel_end_ent_id = ? AND rel_slot_unique_id = ? AND rel_deleted = 0",
                        parent.ID(), record_.id, SlotUID);
    return !rows.eof();
}

bool generic::RemoveFromDecomp(const generic& parent, std::int32_t MySlot,
                               const std::string& SlotUID, bool delete_slot, bool keepConnectors) {
    try {
        // A deleted child may still leave its slots.
        if (!bound_ || !parent.isBound()) {
            // Both this entity and the parent must be bound before anything is read.
            throw catalogueError(msg::EntityNotPresent);
        }
        LibraryTransaction operation(global_db().database());
        // An empty SlotUID is resolved from the first live decomposition row, by lowest rel_id,
        // from the parent to this entity in MySlot.
        std::string slotUniqueId = SlotUID;
        if (slotUniqueId.empty()) {
            const Recordset row = global_db().CreateSnapshot(
                "SELECT rel_slot_unique_id FROM Relation WHERE rel_end_ent_id = ? AND "
                "rel_start_ent_id = ? AND rel_Type = ? AND rel_slot_id = ? AND rel_deleted = 0 "
                "ORDER BY rel_id",
                record_.id, parent.ID(), kDecomposition, MySlot);
            if (row.eof()) {
                // Raised with the host-tested number already set, so the catch below passes it on
                // unchanged.
                throw Error(kDecompositionEditFailed, "RemoveFromDecomp",
                            "RemoveFromDecomp: relation not found");
            }
            slotUniqueId = row["rel_slot_unique_id"].asText();
        }
        bool removed = false;
        // The same step is applied to the parent and then, through forEachLiveSpecialization, to
        // each live specialization; its bool result is handed back to that walk.
        const auto removeAt = [&](const generic& level) {
            if (!GetDecompRelBySlotUID(level, slotUniqueId, delete_slot)) {
                return false;  // replaced or gone here: this branch keeps what it has
            }
            // The slot unique ID, not the slot ID, is what identifies the slot at every level of
            // the hierarchy.
            const int taken = removeFromSlot(*this, level, slotUniqueId, delete_slot);
            removed = removed || taken > 0;
            // A copy of `level` is taken because `level` is const, while UpdateDecompCount and
            // removeConnectorsThrough need a mutable worker.
            generic counted = level;
            // The count at this level drops by the rows actually taken, for example by 3 when a
            // whole slot held three children, and by 0 when none matched.
            counted.UpdateDecompCount(-taken);
            if (!keepConnectors) {
                removeConnectorsThrough(*this, counted, MySlot);
            }
            return true;
        };
        // Specializations are visited only when the parent itself still held the row.
        if (removeAt(parent)) {
            forEachLiveSpecialization(parent, removeAt);
        }
        operation.commit();
        // True when any level took at least one row.
        return removed;
    } catch (const Error& error) {
        // An error that already carries the number is rethrown as it is; any other Error, or
        // std::exception, is rewrapped with its text under that number.
        if (error.number() == kDecompositionEditFailed) {
            throw;
        }
        throw Error(kDecompositionEditFailed, "RemoveFromDecomp", error.what());
    } catch (const std::exception& error) {
        throw Error(kDecompositionEditFailed, "RemoveFromDecomp", error.what());
    }
}

std::shared_ptr<ObjRelation> generic::ReplaceInDecomp(std::int32_t Decomp_Rel_ID,
                                                      const generic& child, const generic& newChild,
                                                      const std::string& UID) {
    // Errors from here pass to the caller unwrapped, unlike ReFineInDecomp, which rewraps any
    // std::exception.
    refuseChange();
    return replaceChild(*this, Decomp_Rel_ID, child, newChild, UID, true);
}

bool generic::ReFineInDecomp(std::int32_t Decomp_Rel_ID, const generic& child,
                             const generic& newChild, const std::string& UID) {
    try {
        refuseChange();
        // The new relation is dropped; only success is reported.
        replaceChild(*this, Decomp_Rel_ID, child, newChild, UID, false);
        return true;
    } catch (const std::exception& error) {
        throw Error(kDecompositionEditFailed, "RefineInDecomp", error.what());
    }
}

}  // namespace kt
