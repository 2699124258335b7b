// The worker's writers of the specialization hierarchy: new and adopted specializations and
// an activity's default bundle.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/attributes/attribute_inheritance.h"
#include "server/attributes/obj_relation.h"
#include "server/attributes/relation_inheritance.h"
#include "server/database/catalogue_messages.h"
#include "server/database/db.h"
#include "server/database/entity_insert.h"
#include "server/database/key_allocation.h"
#include "server/database/object_id.h"
#include "server/database/transaction.h"
#include "server/database/type_codes.h"
#include "server/entities/bundle_membership.h"
#include "server/entities/entities.h"
#include "server/entities/entity.h"
#include "server/entities/generalization.h"
#include "server/entities/generic.h"
#include "server/entities/new_bundle.h"
#include "server/entities/obj_relations.h"

namespace kt {

namespace {

// Prefix of the bundle name that GetDefaultBundle looks for first, e.g. "Default Pack" for an
// activity named Pack.
constexpr std::string_view kDefaultBundlePrefix = "Default ";
// Prefix given to a bundle that GetDefaultBundle makes when the activity has no live bundle at
// all.
constexpr std::string_view kMadeDefaultBundlePrefix = "Special Default ";

// Entities of these types hand neither relations nor a decomposition count to their
// specializations.
bool passesRelationsOn(const generic& entity) {
    // AddNewSpecialization checks this both for the copied decomposition count and for
    // InheritRelations, so the count and the copied relations agree.
    return !entity.hasType(EntityType::Bundle) && !entity.hasType(EntityType::AttributeType) &&
           !entity.hasType(EntityType::EntityCollection) && !entity.hasType(EntityType::UserGroup);
}

void insertLink(std::int32_t parent, std::int32_t child, SpecializationType type) {
    // Adds a live link under a freshly allocated spec key; the caller updates the counts.
    global_db().Execute("INSERT INTO Specialization VALUES (?, ?, ?, 0, ?, 0)", NewSpecID(), parent,
                        child, type);
}

// True when a live link of any kind exists, direct or cache.
bool linked(std::int32_t parent, std::int32_t child) {
    return !global_db()
                .CreateSnapshot(
                    "SELECT spec_id FROM Specialization WHERE spec_parent_ent_id = ? AND "
                    "spec_child_ent_id = ? AND spec_deleted = 0 LIMIT 1",
                    parent, child)
                .eof();
}

// The first live bundle of `activity`, in display order, named exactly `name`. It is found
// through the name: the activity's links to its specializations, thousands of them maybe, are
// not read.
std::optional<std::int32_t> bundleNamed(std::int32_t activity, const std::string& name) {
    // In SQLite, CROSS JOIN keeps Entity as the outer table and the unary plus stops an index on
    // spec_parent_ent_id from being chosen, so the search is driven by the name.
    Recordset named = global_db().CreateSnapshot(
        "SELECT s.spec_child_ent_id, e.ent_name FROM Entity AS e CROSS JOIN Specialization AS s "
        "ON s.spec_child_ent_id = e.ent_id WHERE e.ent_name = ? AND e.ent_deleted = 0 AND "
        "+s.spec_parent_ent_id = ? AND s.spec_type = ? AND s.spec_deleted = 0 "
        "ORDER BY s.spec_display_order, s.spec_id",
        name, activity, direct_specialization);
    for (; !named.eof(); named.moveNext()) {
        // Names compare without regard to case in the catalogue; this one must match exactly.
        if (named["ent_name"].asText() == name) {
            return named["spec_child_ent_id"].asLong();
        }
    }
    return std::nullopt;
}

bool pifIdInUse(const std::string& pifId) {
    return !global_db()
                .CreateSnapshot(
                    "SELECT ent_id FROM Entity WHERE ent_unique_id = ? AND ent_deleted = 0 LIMIT 1",
                    pifId)
                .eof();
}

}  // namespace

// Returns the first live activity among the generalizations, skipping index 0, or null when there
// is none.
std::shared_ptr<generic> generic::GetParentGenForBundle() const {
    std::vector<std::int32_t> parents;
    GetGenIDs(parents);
    for (std::size_t i = 1; i < parents.size(); ++i) {
        auto parent = workerFor(parents[i]);
        if (parent->hasType(EntityType::Activity) && !parent->Deleted()) {
            return parent;
        }
    }
    return nullptr;
}

std::shared_ptr<generic> generic::GetDefaultBundle() {
    refuseChange();
    if (!hasType(EntityType::Activity)) {
        throw catalogueError(msg::SystemAttributeNotForType);
    }
    LibraryTransaction operation(global_db().database());
    // The bundle named after the activity, else its first bundle.
    const std::string wanted = std::string(kDefaultBundlePrefix) + record_.name;
    // The exact name is tried first; the fallback below ignores names.
    std::optional<std::int32_t> chosen = bundleNamed(record_.id, wanted);
    if (!chosen) {
        // Otherwise the first bundle by display order, then by spec_id, counting only live links
        // to live entities.
        const Recordset first = global_db().CreateSnapshot(
            "SELECT spec_child_ent_id FROM Specialization JOIN Entity ON ent_id = "
            "spec_child_ent_id WHERE spec_parent_ent_id = ? AND spec_type = ? AND "
            "spec_deleted = 0 AND ent_deleted = 0 ORDER BY spec_display_order, spec_id LIMIT 1",
            record_.id, direct_specialization);
        if (!first.eof()) {
            chosen = first["spec_child_ent_id"].asLong();
        }
    }
    std::shared_ptr<generic> bundle;
    if (chosen) {
        bundle = workerFor(*chosen);
    } else {
        // No live bundle at all, so a new one is made and handed to SyncActivityBundles as a
        // one-item collection.
        const auto made = InsertNewBundle(std::string(kMadeDefaultBundlePrefix) + record_.name);
        Entities members;
        members.AddItem(made);
        SyncActivityBundles(*this, members, std::vector<std::int32_t>(1, 0));
        bundle = workerFor(made->GetGeneric()->ID());
    }
    operation.commit();
    return bundle;
}

std::shared_ptr<generic> generic::AddNewSpecialization(const std::string& name,
                                                       const std::string& contact, bool inherit,
                                                       std::optional<std::int32_t> bundleKey,
                                                       std::optional<std::string> pifId) {
    refuseChange();
    Database& database = global_db().database();
    LibraryTransaction operation(database);
    // The unique id is checked inside the transaction and before the insert, so a clash adds
    // nothing.
    if (pifId && pifIdInUse(*pifId)) {
        throw pifIdNotUnique(*pifId);
    }
    NewEntity entity;
    entity.name = name;
    entity.contact = contact;
    entity.type = static_cast<EntityType>(record_.type);
    entity.pifId = std::move(pifId);
    // The new entity takes this one's type. It takes the decomposition count only when relations
    // are inherited and this type passes them on.
    entity.decompCount = inherit && passesRelationsOn(*this) ? record_.decompCount : 0;
    const std::int32_t key = insertEntity(database, entity);

    // An activity's specialization gets two links, a direct one from a bundle and a cache one from
    // the activity, and both counts rise by one.
    if (hasType(EntityType::Activity)) {
        std::shared_ptr<generic> bundle;
        if (bundleKey) {
            bundle = workerFor(*bundleKey);
            // Only a live bundle of this activity can hold its specializations.
            if (bundle->Deleted() || !bundle->hasType(EntityType::Bundle) ||
                !linked(record_.id, bundle->ID())) {
                throw catalogueError(msg::InvalidAttributeObject);
            }
        } else {
            // With no bundle given, the default bundle is used, and it is made first if the
            // activity has none.
            bundle = GetDefaultBundle();
        }
        insertLink(bundle->ID(), key, direct_specialization);
        insertLink(record_.id, key, cache_specialization);
        UpdateSpecCount(1);
        bundle->UpdateSpecCount(1);
    } else {
        insertLink(record_.id, key, direct_specialization);
        UpdateSpecCount(1);
    }
    // Attributes are copied whether or not inherit is set; relations are copied only under the
    // check below.
    CopyInheritedAttributes(key, record_.id);
    auto specialization = workerFor(key);
    if (inherit && passesRelationsOn(*this)) {
        InheritRelations(*specialization, *this);
    }
    operation.commit();
    return specialization;
}

void generic::AdoptSpecialization(generic& child) {
    refuseChange();
    LibraryTransaction operation(global_db().database());
    // Read before anything changes, so that only slots the child filled itself are skipped in the
    // copy below.
    const auto childDecomposition = child.GetDecompRelations();
    if (child.ID() == record_.id) {
        throw catalogueError(msg::AdoptSelf);
    }
    // A bundle passes its member the relations of the activity it belongs to.
    std::shared_ptr<generic> generalization;
    // When adopting into a bundle, the bundle's activity supplies the attributes and relations,
    // and it must exist.
    if (hasType(EntityType::Bundle)) {
        generalization = GetParentGenForBundle();
        if (!generalization) {
            throw catalogueError(msg::AdoptIntoOrphanBundle);
        }
    }
    generic& source = generalization ? *generalization : *this;
    // A live link from either the adopter or the source refuses the adoption. IsGeneralizationOf
    // is then asked for both against the child, and a true answer for either also refuses it.
    if (linked(record_.id, child.ID()) || linked(source.ID(), child.ID())) {
        throw catalogueError(msg::AdoptExistingSpecialization);
    }
    if (IsGeneralizationOf(record_.id, child.ID()) || IsGeneralizationOf(source.ID(), child.ID())) {
        throw catalogueError(msg::AdoptGeneralization);
    }

    // An activity adopts through its default bundle, as AddNewSpecialization does. A bundle links
    // the child directly and gives its activity a cache link.
    if (hasType(EntityType::Activity)) {
        const auto bundle = GetDefaultBundle();
        insertLink(bundle->ID(), child.ID(), direct_specialization);
        insertLink(record_.id, child.ID(), cache_specialization);
        UpdateSpecCount(1);
        bundle->UpdateSpecCount(1);
    } else if (generalization) {
        insertLink(record_.id, child.ID(), direct_specialization);
        UpdateSpecCount(1);
        insertLink(generalization->ID(), child.ID(), cache_specialization);
        generalization->UpdateSpecCount(1);
    } else {
        insertLink(record_.id, child.ID(), direct_specialization);
        UpdateSpecCount(1);
    }

    AdoptParentAttributes(child, source);
    const auto sourceDecomposition = source.GetDecompRelations();
    // Each source decomposition relation whose slot the child does not already fill is added to
    // the child with display order 0, so it lands after the child's current count. It is then
    // marked inherited from the source relation.
    for (const auto& relation : *sourceDecomposition) {
        bool slotTaken = false;
        for (const auto& own : *childDecomposition) {
            slotTaken = slotTaken || own->SlotID() == relation->SlotID();
        }
        if (slotTaken) {
            continue;
        }
        const auto end = workerFor(KeyOfID(relation->EndID()));
        const auto copy = child.AddDecomposition(*end, relation->SlotID(), 0, "", "");
        copy->SetInherited(true);
        copy->SetInheritedFromRelID(relation->ID());
    }
    operation.commit();
}

}  // namespace kt
