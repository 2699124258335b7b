/*
 * Keeps one row of the Relation table in fields_ and writes each change to the database before
 * updating that copy. Fields come from InsertNew, which adds a new row, or from LoadFromID and
 * InitFromFields, which take an existing one. Attributes live in RelationAttributes and are handed
 * out bound to the relation through self(), so those methods need the object to be held by a
 * shared_ptr. The relation's type decides, through anchorOf, whether its context entity or its
 * start entity owns it. That entity carries out deletion, receives new attributes and supplies the
 * specializations that attribute changes reach.
 */
#include "server/attributes/obj_relation.h"

#include <stdexcept>
#include <vector>

#include "server/attributes/new_relation.h"
#include "server/attributes/obj_rel_attribute.h"
#include "server/attributes/rel_attribute_propagation.h"
#include "server/attributes/relation_anchor.h"
#include "server/attributes/variant_value.h"
#include "server/database/catalogue_messages.h"
#include "server/database/db.h"
#include "server/database/object_id.h"
#include "server/database/time_stamp.h"
#include "server/database/transaction.h"
#include "server/database/type_codes.h"
#include "server/entities/entity.h"
#include "server/entities/generic.h"
#include "server/entities/obj_rel_attributes.h"
#include "server/entities/relation_direction.h"

namespace kt {

namespace {

// Behaviour 2: the attribute is copied to the repeating relations and follows later changes.
constexpr std::int16_t kInheritWithValue = 2;

// Joins the parts with no separators: start key 12, kind "RL" and relation ID 40 give the stamp's
// prefix followed by "EI12RL40".
std::string generatedIdentifier(const TimeStamp& stamp, std::int32_t startKey,
                                std::string_view kind, std::int32_t relationId) {
    return stamp.identifierPrefix() + "EI" + std::to_string(startKey) + std::string(kind) +
           std::to_string(relationId);
}

}  // namespace

// fields_.id holds the full relation ID, but the Relation table is keyed by the part KeyOfID takes
// from it, so every UPDATE here matches rel_id against key().
std::int32_t ObjRelation::key() const {
    return KeyOfID(fields_.id);
}

// weak_from_this is empty unless a shared_ptr already owns the object, as for one on the stack or
// still in its constructor.
std::shared_ptr<ObjRelation> ObjRelation::self() {
    auto me = weak_from_this().lock();
    if (!me) {
        throw std::logic_error("A relation hands out attributes only while a shared_ptr holds it.");
    }
    return me;
}

// Inserts the row with rel_suppressed fixed at 0, and replaces fields_ only after Execute returns,
// so an exception from the insert leaves the earlier fields in place. The slot name and context
// path are stored with their defaults applied. managingContextKey is stored but not cached.
void ObjRelation::InsertNew(const NewRelation& row) {
    RelationFields fields;
    fields.name = row.name;
    fields.type = row.type;
    fields.startId = EntityID(row.startKey);
    fields.endId = EntityID(row.endKey);
    fields.inherited = row.inherited;
    fields.id = RelationID(row.key);
    fields.deleted = row.deleted;
    fields.contextId = EntityID(row.contextKey);
    fields.inheritedFromRelId = row.inherited ? RelationID(row.inheritedFromKey) : fields.id;
    fields.slotId = row.slotId;
    fields.slotName = row.slotName.empty() ? "no slot" : row.slotName;
    fields.contextPath = row.contextPath.empty() ? "no path" : row.contextPath;
    fields.displayOrder = row.displayOrder;
    fields.endEntityType = row.endEntityType;
    // One stamp serves both identifiers, so a generated relation ID and a generated slot ID share
    // the same prefix.
    const TimeStamp stamp = TimeStamp::now();
    fields.uniqueId = row.uniqueId.empty()
                          ? generatedIdentifier(stamp, row.startKey, "RL", fields.id)
                          : row.uniqueId;
    fields.slotUniqueId = row.slotUniqueId.empty()
                              ? generatedIdentifier(stamp, row.startKey, "SL", fields.id)
                              : row.slotUniqueId;
    global_db().Execute(
        "INSERT INTO Relation (rel_id, rel_contact, rel_start_ent_id, rel_end_ent_id, "
        "rel_inherit, rel_inherit_from_rel_id, rel_deleted, rel_inherit_by_copy, rel_Type, "
        "rel_name, rel_inherit_from_parent, rel_context_ent_id, rel_suppressed, rel_slot_id, "
        "rel_slot_name, rel_context_path, rel_display_order, rel_end_ent_type, "
        "rel_imb_context_ent_id, rel_unique_id, rel_slot_unique_id) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?)",
        row.key, row.contact, row.startKey, row.endKey, row.inherited, row.inheritedFromKey,
        row.deleted, row.inheritByCopy, row.type, row.name, row.inheritFromParent, row.contextKey,
        row.slotId, fields.slotName, fields.contextPath, row.displayOrder, row.endEntityType,
        row.managingContextKey, fields.uniqueId, fields.slotUniqueId);
    fields_ = std::move(fields);
}

// Refuses an ID of another kind before querying, and gives the same error when no row has its key.
// The row is read by key, but fields.id is then set to the full ID.
void ObjRelation::LoadFromID(std::int32_t ID) {
    if (GetIDKind(ID) != kind_relation) {
        throw catalogueError(msg::RelationDoesNotExist);
    }
    const Recordset row =
        global_db().CreateSnapshot("SELECT * FROM Relation WHERE rel_id = ?", KeyOfID(ID));
    if (row.eof()) {
        throw catalogueError(msg::RelationDoesNotExist);
    }
    RelationFields fields = readRelationFields(row);
    fields.id = ID;
    InitFromFields(fields);
}

// Points a non-inherited relation's inheritedFromRelId at its own ID, so code that follows the
// inheritance chain need not test inherited first.
void ObjRelation::InitFromFields(const RelationFields& fields) {
    fields_ = fields;
    if (!fields_.inherited) {
        fields_.inheritedFromRelId = fields_.id;
    }
}

// Each setter writes its column first and updates the cache only after Execute returns, so a
// failed write leaves fields_ as it was.
void ObjRelation::setDisplayOrder(std::int32_t value) {
    global_db().Execute("UPDATE Relation SET rel_display_order = ? WHERE rel_id = ?", value, key());
    fields_.displayOrder = value;
}

void ObjRelation::SetInheritedFromRelID(std::int32_t relationID) {
    global_db().Execute("UPDATE Relation SET rel_inherit_from_rel_id = ? WHERE rel_id = ?",
                        KeyOfID(relationID), key());
    fields_.inheritedFromRelId = relationID;
}

void ObjRelation::SetInherited(bool value) {
    global_db().Execute("UPDATE Relation SET rel_inherit = ? WHERE rel_id = ?", value, key());
    fields_.inherited = value;
}

void ObjRelation::SetDeleted(bool value) {
    global_db().Execute("UPDATE Relation SET rel_deleted = ? WHERE rel_id = ?", value, key());
    fields_.deleted = value;
}

// A context-anchored relation is removed as a connector slot of its context entity; any other is
// removed through DeleteRelation on its start entity. Only the cached deleted flag is set here.
// Every refusal is thrown, so whenever this returns it returns true.
bool ObjRelation::Delete() {
    const auto anchor = anchorOf(fields_.type);
    // A decomposition is removed through its parent's decomposition editing, not here.
    if (!anchor || fields_.type == static_cast<std::int16_t>(RelationType::Decomposition)) {
        throw catalogueError(msg::UnsupportedRelationDelete);
    }
    generic owner;
    if (*anchor == RelationAnchor::Context) {
        owner.Init(KeyOfID(fields_.contextId));
        owner.RemoveConnectorSlot(*this);
    } else {
        owner.Init(KeyOfID(fields_.startId));
        owner.DeleteRelation(*this);
    }
    fields_.deleted = true;
    return true;
}

std::shared_ptr<ObjRelAttributes> ObjRelation::GetAttributes() {
    return GetDBAttributes(fields_.id);
}

// Reads inside one read transaction the live attributes whose atri_ent_ref equals MyID, in atri_id
// order. GetAttributes passes the full ID, not key(). If self() throws, the transaction is left
// uncommitted.
std::shared_ptr<ObjRelAttributes> ObjRelation::GetDBAttributes(std::int32_t MyID) {
    LibraryTransaction reading(global_db().database(), Transaction::Mode::Read);
    auto rows = global_db().CreateSnapshot(
        "SELECT atri_id FROM RelationAttributes WHERE atri_ent_ref = ? AND atri_deleted = 0 "
        "ORDER BY atri_id",
        MyID);
    auto attributes = std::make_shared<ObjRelAttributes>();
    for (; !rows.eof(); rows.moveNext()) {
        attributes->AddByID(StoredAttributeID(rows["atri_id"].asLong()), self());
    }
    reading.commit();
    return attributes;
}

// When several live attributes share a name, the lowest atri_id wins. GetAttribute,
// GetAttributeValue and SetAttributeValue all come through here, so they share the deleted and
// missing-attribute refusals.
std::shared_ptr<ObjRelAttribute> ObjRelation::GetDBAttribute(const std::string& attrName) {
    if (fields_.deleted) {
        throw catalogueError(msg::DeletedEntityChange);
    }
    LibraryTransaction reading(global_db().database(), Transaction::Mode::Read);
    const auto key = global_db().database().scalar(
        "SELECT atri_id FROM RelationAttributes WHERE atri_name = ? AND atri_ent_ref = ? AND "
        "atri_deleted = 0 ORDER BY atri_id LIMIT 1",
        attrName, fields_.id);
    if (!key) {
        throw catalogueError(msg::EntityLacksAttribute);
    }
    auto attribute = std::make_shared<ObjRelAttribute>();
    attribute->LoadFromID(StoredAttributeID(Field("atri_id", *key).asLong()), 0);
    attribute->BindOwner(self());
    reading.commit();
    return attribute;
}

std::shared_ptr<ObjRelAttribute> ObjRelation::GetAttribute(const std::string& attrName) {
    return GetDBAttribute(attrName);
}

Value ObjRelation::GetAttributeValue(const std::string& atriName) {
    return GetDBAttribute(atriName)->Value();
}

void ObjRelation::SetAttributeValue(const std::string& atriName, const Value& atriVal) {
    GetDBAttribute(atriName)->setValue(atriVal);
}

// Unlike GetDBAttribute, this neither checks the deleted flag nor opens a transaction.
bool ObjRelation::DBAttributeExists(const std::string& attrName) {
    return global_db()
        .database()
        .scalar(
            "SELECT 1 FROM RelationAttributes WHERE atri_name = ? AND atri_ent_ref = ? AND "
            "atri_deleted = 0 LIMIT 1",
            attrName, fields_.id)
        .has_value();
}

// The anchor entity is initialised inside the write transaction before the deleted check. The
// attribute is inserted with kInheritWithValue unless an inheritance type is given.
std::shared_ptr<ObjRelAttribute> ObjRelation::AddNewAttribute(
    const std::string& attrName, const Value& attrValue,
    std::optional<std::int32_t> AtriInheritedFromAtriID,
    std::optional<std::int16_t> Inheritance_type) {
    LibraryTransaction operation(global_db().database());
    generic anchorEntity;
    anchorEntity.Init(AnchorKey());
    if (fields_.deleted) {
        throw catalogueError(msg::DeletedRelationChange);
    }
    auto attribute = std::make_shared<ObjRelAttribute>();
    attribute->InsertNew(anchorEntity, self(), attrName, attrValue,
                         Inheritance_type.value_or(kInheritWithValue), AtriInheritedFromAtriID);
    operation.commit();
    return attribute;
}

// Context-anchored types use the context entity's key. Every other type uses the start entity's
// key, including one that anchorOf does not know.
std::int32_t ObjRelation::AnchorKey() const {
    const auto anchor = anchorOf(fields_.type);
    return KeyOfID(anchor && *anchor == RelationAnchor::Context ? fields_.contextId
                                                                : fields_.startId);
}

std::shared_ptr<Entity> ObjRelation::GetParentEntity() const {
    auto entity = std::make_shared<Entity>();
    entity->LoadFromID(fields_.startId);
    return entity;
}

std::shared_ptr<Entity> ObjRelation::GetChildEntity() const {
    auto entity = std::make_shared<Entity>();
    entity->LoadFromID(fields_.endId);
    return entity;
}

// The anchor type, the owner's slot relations and its specialization IDs are all fetched before
// the attribute is written, so a refusal among them writes nothing. The loop starts at index 1, so
// the first ID from GetSpecIDs gets no update. Deleted specializations are skipped.
void ObjRelation::PropagateAttributeValue(ObjRelAttribute& attribute, const Value& newValue) {
    LibraryTransaction operation(global_db().database());
    // Everything that can refuse the change is asked before anything is written.
    const auto anchor = anchorOf(fields_.type);
    if (!anchor) {
        throw catalogueError(msg::UnsupportedRelAttributeRelationType);
    }
    const bool byContext = *anchor == RelationAnchor::Context;
    generic owner;
    owner.Init(AnchorKey());
    // The list is not needed; asking for it refuses a deleted owner.
    owner.GetSlotRelations(fields_.slotId, byContext ? in_context : from_start);
    std::vector<std::int32_t> specializations;
    owner.GetSpecIDs(specializations);

    // This is read before WriteValue, so each specialization receives the value that stood before
    // this change.
    const Value oldValue = attribute.Value();
    attribute.WriteValue(newValue);
    generic specialization;
    for (std::size_t i = 1; i < specializations.size(); ++i) {
        specialization.Init(specializations[i]);
        if (!specialization.Deleted()) {
            PropagateRelAttributeUpdate(specialization, *this, attribute, oldValue);
        }
    }
    operation.commit();
}

// Compare-and-set: it writes only when the stored value equals oldValue by variantEquals, and it
// reaches no specialization. A mismatch, a deleted relation or a missing attribute gives false. A
// DatabaseError is caught by the first clause and rethrown.
bool ObjRelation::SetAttributeValueLocal(const std::string& name, const Value& oldValue,
                                         const Value& newValue) {
    try {
        const auto attribute = GetDBAttribute(name);
        if (!variantEquals(attribute->Value(), oldValue)) {
            return false;
        }
        attribute->WriteValue(newValue);
        return true;
    } catch (const DatabaseError&) {
        throw;  // a failing database is not a relation without the attribute
    } catch (const Error&) {
        return false;
    }
}

}  // namespace kt
