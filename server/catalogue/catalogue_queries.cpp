/*
 * Free functions that find an entity or a relation by ID, unique ID, name or slot, or that find
 * the root, and return it in a new object. Lookups by string skip deleted rows and, among
 * duplicates, take the lowest key.
 */
#include "server/catalogue/catalogue_queries.h"

#include "server/attributes/obj_relation.h"
#include "server/database/catalogue_messages.h"
#include "server/database/db.h"
#include "server/database/entity_lookup.h"
#include "server/database/fixed_entities.h"
#include "server/database/object_id.h"
#include "server/database/transaction.h"
#include "server/entities/entities.h"
#include "server/entities/generic.h"
#include "server/entities/obj_relations.h"

namespace kt {

std::shared_ptr<Entity> GetEntity(std::int32_t entID) {
    auto entity = std::make_shared<Entity>();
    entity->LoadFromID(entID);
    return entity;
}

// The read transaction spans both the lookup and the load. No live match gives EntityDoesNotExist.
std::shared_ptr<Entity> GetEntityByPIFID(const std::string& PIFID) {
    LibraryTransaction operation(global_db().database(), Transaction::Mode::Read);
    const auto key = global_db().database().scalar(
        "SELECT ent_id FROM Entity WHERE ent_unique_id = ? AND ent_deleted = 0 ORDER BY ent_id "
        "LIMIT 1",
        PIFID);
    if (!key) {
        throw catalogueError(msg::EntityDoesNotExist);
    }
    auto entity = GetEntity(EntityID(Field("ent_id", *key).asLong()));
    operation.commit();
    return entity;
}

// The root is found by its fixed name kTessaryRoot, not by a key.
std::shared_ptr<Entity> GetRootEntity() {
    LibraryTransaction operation(global_db().database(), Transaction::Mode::Read);
    auto entity = GetEntity(EntityID(GetEntityIDByName(kTessaryRoot)));
    operation.commit();
    return entity;
}

// Builds the relation from the row already read instead of querying again through LoadFromID. No
// live match gives RelationNotPresent.
std::shared_ptr<ObjRelation> GetRelationByUID(const std::string& UID) {
    const Recordset row = global_db().CreateSnapshot(
        "SELECT * FROM Relation WHERE rel_unique_id = ? AND rel_deleted = 0 ORDER BY rel_id "
        "LIMIT 1",
        UID);
    if (row.eof()) {
        throw catalogueError(msg::RelationNotPresent);
    }
    auto relation = std::make_shared<ObjRelation>();
    relation->InitFromFields(readRelationFields(row));
    return relation;
}

// Rows come ordered by type, then display order, then key. No match yields an empty collection,
// not an error.
std::shared_ptr<ObjRelations> GetRelationsBySlotUID(const std::string& SlotUID) {
    auto rows = global_db().CreateSnapshot(
        "SELECT * FROM Relation WHERE rel_slot_unique_id = ? AND rel_deleted = 0 "
        "ORDER BY rel_Type, rel_display_order, rel_id",
        SlotUID);
    auto relations = std::make_shared<ObjRelations>();
    relations->AddRows(rows);
    return relations;
}

// Each row builds its own generic from the fields already read, so no entity is queried a second
// time.
std::shared_ptr<Entities> GetEntitiesByName(const std::string& entName) {
    auto rows = global_db().CreateSnapshot(
        "SELECT * FROM Entity WHERE ent_name = ? AND ent_deleted = 0 ORDER BY ent_id", entName);
    auto entities = std::make_shared<Entities>();
    for (; !rows.eof(); rows.moveNext()) {
        auto worker = std::make_shared<generic>();
        worker->InitFromFields(readEntityRecord(rows));
        entities->AddFromGeneric(std::move(worker));
    }
    return entities;
}

}  // namespace kt
