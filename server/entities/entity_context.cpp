// Where an edit made in a context lands: the entity itself, or the specialization made for it.
#include <cstdint>
#include <memory>

#include "server/attributes/obj_relation.h"
#include "server/database/catalogue_messages.h"
#include "server/database/db.h"
#include "server/database/errors.h"
#include "server/database/object_id.h"
#include "server/database/transaction.h"
#include "server/entities/context_arguments.h"
#include "server/entities/context_specialization.h"
#include "server/entities/entity.h"
#include "server/entities/generic.h"
#include "server/entities/obj_relations.h"

namespace kt {

namespace {

// Decides which stored entity an edit made in a context should touch. FindContextRelation picks
// the relation on the context path that ends at a given entity. ResolveContextEntity runs the
// specialization of this entity along the path inside a transaction. It then returns either a
// wrapper sharing this entity's worker or an entity loaded from the replacement ID the change
// array records for it.
generic& boundWorker(Entity& entity) {
    generic& worker = *entity.GetGeneric();
    if (!worker.isBound()) {
        throw catalogueError(msg::EntityNotPresent);
    }
    return worker;
}

}  // namespace

std::shared_ptr<ObjRelation> Entity::FindContextRelation(Entity& ent,
                                                         const ObjRelations& ContRels) {
    // Matches on public ID and returns the first matching relation; a path that never ends at the
    // entity is refused rather than answered with null.
    const std::int32_t id = EntityID(boundWorker(ent).ID());
    for (const auto& item : ContRels) {
        if (item->EndID() == id) {
            return item;
        }
    }
    throw catalogueError(msg::InvalidContextRelations);
}

std::shared_ptr<Entity> Entity::ResolveContextEntity(const ObjRelations& ContRels, bool& Changed,
                                                     ChangeArray& ChanArr) {
    generic& self = boundWorker(*this);
    auto here = std::make_shared<Entity>();
    here->SetGeneric(GetGeneric());
    // With an empty path nothing is specialized, no transaction is opened and Changed is left as
    // the caller set it; the wrapper shares this entity's worker.
    if (ContRels.empty()) {
        return here;
    }
    LibraryTransaction operation(global_db().database());
    SpecializeInContext(*this, ContRels, ChanArr, Changed);
    // An unchanged result still commits, closing the transaction opened for the specialization.
    if (!Changed) {
        operation.commit();
        return here;
    }
    if (const auto replacement = ChanArr.ReplacementOf(EntityID(self.ID()))) {
        auto made = std::make_shared<Entity>();
        made->LoadFromID(*replacement);
        operation.commit();
        return made;
    }
    // The path specialized other entities only: there is no copy of this one to edit.
    throw catalogueError(msg::InvalidContextRelations);
}

}  // namespace kt
