/*
 * Entity is a handle over a shared generic worker, which is created unbound on first use or
 * replaced through SetGeneric. Almost every member forwards to that worker; Name is the exception
 * and does not create a worker. AddNewSpecialization checks the name and the bundle id and then
 * creates the child in one transaction. A child that is an activity also gets its own "Default
 * <name>" bundle before the commit.
 */
#include "server/entities/entity.h"

#include <string_view>

#include "server/database/catalogue_messages.h"
#include "server/database/db.h"
#include "server/database/object_id.h"
#include "server/database/transaction.h"
#include "server/database/type_codes.h"
#include "server/entities/generic.h"
#include "server/entities/new_bundle.h"

namespace kt {

// Returns an empty name when no worker exists, and does not create one.
std::string Entity::Name() const {
    return worker_ ? worker_->Name() : std::string();
}

void Entity::setName(const std::string& value) {
    GetGeneric()->setName(value);
}

void Entity::UpdateCachedCounts() {
    GetGeneric()->UpdateCachedCounts();
}

bool Entity::HasGeneralization(Entity& GeneralEnt) {
    return GetGeneric()->HasGeneralization(*GeneralEnt.GetGeneric());
}

// Refuses an ID of any other kind, then binds the worker to the key that ID carries.
void Entity::LoadFromID(std::int32_t ID) {
    if (GetIDKind(ID) != kind_entity) {
        throw catalogueError(msg::NotAnEntityID);
    }
    GetGeneric()->Init(KeyOfID(ID));
}

// Later calls return the same worker, so several calls share its state.
const std::shared_ptr<generic>& Entity::GetGeneric() {
    if (!worker_) {
        worker_ = std::make_shared<generic>();
    }
    return worker_;
}

// Several Entity handles may share one worker this way.
void Entity::SetGeneric(std::shared_ptr<generic> worker) {
    worker_ = std::move(worker);
}

namespace {

constexpr std::string_view kReservedNameEnding = "Root";
constexpr std::string_view kOwnBundlePrefix = "Default ";

}  // namespace

std::shared_ptr<Entity> Entity::AddNewSpecialization(const std::string& Nm, const std::string& Ct,
                                                     std::optional<std::int32_t> BundleID,
                                                     std::optional<std::string> PIFID) {
    // An empty name is refused, as is any name ending in "Root", such as "Activity Root".
    if (Nm.empty() || Nm.ends_with(kReservedNameEnding)) {
        throw catalogueError(msg::InvalidEntityName);
    }
    std::optional<std::int32_t> bundleKey;
    if (BundleID) {
        if (GetIDKind(*BundleID) != kind_entity) {
            throw catalogueError(msg::NotAnEntityID);
        }
        bundleKey = KeyOfID(*BundleID);
    }
    const auto& worker = GetGeneric();
    // The commit comes only after the bundle is attached, so the child and its bundle are
    // committed together.
    LibraryTransaction operation(global_db().database());
    auto specialization = std::make_shared<Entity>();
    specialization->SetGeneric(
        worker->AddNewSpecialization(Nm, Ct, true, bundleKey, std::move(PIFID)));
    // Every activity holds its own specializations in a bundle of its own.
    if (specialization->GetGeneric()->hasType(EntityType::Activity)) {
        specialization->AddItemToAttrCol("kt_Bundles",
                                         InsertNewBundle(std::string(kOwnBundlePrefix) + Nm));
    }
    operation.commit();
    return specialization;
}

void Entity::AdoptSpecialization(Entity& childEnt) {
    GetGeneric()->AdoptSpecialization(*childEnt.GetGeneric());
}

bool Entity::RemoveFromSpec(Entity& ParentEnt) {
    return GetGeneric()->RemoveFromSpec(*ParentEnt.GetGeneric());
}

}  // namespace kt
