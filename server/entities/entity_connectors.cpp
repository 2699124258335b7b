// The entity's connectors between ports and relations drawn between entities of its
// decomposition: the slot paths are resolved and checked here, the rows are the worker's.
//
// Path lists go to the worker from the port upward: item 1 is the port's own relation, the
// last item the relation in this entity's decomposition.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "server/attributes/obj_relation.h"
#include "server/database/catalogue_messages.h"
#include "server/database/db.h"
#include "server/database/errors.h"
#include "server/database/object_id.h"
#include "server/database/transaction.h"
#include "server/database/type_codes.h"
#include "server/entities/entities.h"
#include "server/entities/entity.h"
#include "server/entities/generic.h"
#include "server/entities/obj_relations.h"
#include "server/entities/slot_path.h"

namespace kt {

namespace {

using Path = std::vector<std::string>;
using RelationList = std::vector<std::shared_ptr<ObjRelation>>;

// Resolves the slot paths that name a connector's two ends into chains of decomposition relations,
// and hands them to the worker bound to this entity as a horizontal or a vertical connector.
// CreateConnector reads the last element of each path against the context's decomposition and goes
// one level down for the sides that need it. CreateConnector_bak instead climbs from each port
// through the relations that use it. The connector writes happen inside one LibraryTransaction,
// committed after the worker returns. A path element of "-" names no slot.
constexpr std::string_view kNoPath = "-";

// Each of the three creators calls this on the context first, so an unbound entity fails with
// EntityNotPresent before its paths are parsed or a transaction opens.
generic& boundWorker(Entity& entity) {
    generic& worker = *entity.GetGeneric();
    if (!worker.isBound()) {
        throw catalogueError(msg::EntityNotPresent);
    }
    return worker;
}

// Relations hold public IDs, and KeyOfID turns one back into the key that Init binds a fresh
// worker to.
generic workerOf(std::int32_t entityID) {
    generic worker;
    worker.Init(KeyOfID(entityID));
    return worker;
}

// The first relation of `relations` in the slot that `element` names; none in an empty list,
// before the element is read.
std::shared_ptr<ObjRelation> inSlot(const ObjRelations& relations, const std::string& element) {
    if (relations.empty()) {
        return nullptr;
    }
    // The slot number is read from the element once, and the first relation with that slot in list
    // order is returned, so a later relation in the same slot is never reached.
    const std::int32_t slot = slotOfElement(element);
    for (const auto& relation : relations) {
        if (relation->SlotID() == slot) {
            return relation;
        }
    }
    return nullptr;
}

// Turns a missing relation into SlotIdNotFound without a slot number, unlike the
// slotIdNotFound(...) calls, which report the slot that was asked for.
std::shared_ptr<ObjRelation> required(std::shared_ptr<ObjRelation> relation) {
    if (!relation) {
        throw catalogueError(msg::SlotIdNotFound);
    }
    return relation;
}

// The relation of a child's own decomposition in the slot of `element`, below `childSlot`.
std::shared_ptr<ObjRelation> belowChild(const ObjRelation& childSlot, const std::string& element) {
    // Loads the child at the relation's end and searches that child's own decomposition, so a
    // child with no relation in the slot fails through required.
    return required(inSlot(*workerOf(childSlot.EndID()).GetDecomposition(), element));
}

// Keeps the given order, which must be the port-upward order the worker expects: the lower
// relation before the top one.
ObjRelations listOf(std::initializer_list<std::shared_ptr<ObjRelation>> relations) {
    ObjRelations list;
    for (const auto& relation : relations) {
        list.AddItem(relation);
    }
    return list;
}

ObjRelations listOf(const RelationList& relations) {
    ObjRelations list;
    for (const auto& relation : relations) {
        list.AddItem(relation);
    }
    return list;
}

bool isOfType(const generic& entity, EntityType type) {
    return entity.hasType(type);
}

// Climbs from a port through the relations that use it to the entity that is not a port: the
// relations met on the way, from the port's own upward, and that entity.
struct Climb {
    // Index 0 is the port's own relation; each later entry was taken from the owner reached by the
    // entry before it.
    RelationList relations;
    // Reassigned at every step of the climb; on return it is the first entity reached that is not
    // a Port.
    generic owner;
};

// slots[1] chooses among several uses of the port itself, and slots[k] among the uses of the owner
// reached at step k, so slots[0] is never read. endSide only picks the error raised when the first
// slot is missing: the end side gets SlotIdNotFound without a number, the start side the numbered
// one.
Climb climbFrom(generic port, const Path& slots, bool endSide) {
    Climb climb;
    auto uses = port.GetWhereUsed();
    if (uses->empty()) {
        throw catalogueError(msg::PortsNotInDecomposition);
    }
    std::shared_ptr<ObjRelation> taken = *uses->begin();
    // A single use needs no path. With several uses, a "-" element cannot choose, so the port's
    // name is reported as ambiguous.
    if (uses->size() > 1) {
        if (slots[1] == kNoPath) {
            throw ambiguousContextPath(port.Name());
        }
        taken = inSlot(*uses, slots[1]);
        if (!taken) {
            throw endSide ? catalogueError(msg::SlotIdNotFound)
                          : slotIdNotFound(slotOfElement(slots[1]));
        }
    }
    climb.relations.push_back(taken);
    climb.owner = workerOf(taken->StartID());
    // The starting port is marked as visited, so a ring that leads back to it is caught as well.
    std::unordered_set<std::int32_t> visited{port.ID()};
    // k follows the relation being chosen: the owner reached first picks its use by slots[2], the
    // next owner by slots[3], and so on. A path shorter than the climb fails only where an owner
    // has several uses, because a single use is taken without reading slots[k].
    for (std::size_t k = 2; climb.owner.hasType(EntityType::Port); ++k) {
        if (!visited.insert(climb.owner.ID()).second) {
            throw catalogueError(msg::IncorrectSlotIds);  // ports that use each other in a ring
        }
        uses = climb.owner.GetWhereUsed();
        if (uses->empty()) {
            throw catalogueError(msg::PortsNotInDecomposition);
        }
        taken = *uses->begin();
        if (uses->size() > 1) {
            taken = k < slots.size() ? inSlot(*uses, slots[k]) : nullptr;
            if (!taken) {
                throw catalogueError(msg::IncorrectSlotIds);
            }
        }
        climb.relations.push_back(taken);
        climb.owner = workerOf(taken->StartID());
    }
    return climb;
}

// True only when both are activities or both are dependencies; a Thing never matches, not even
// another Thing.
bool sameKind(const generic& one, const generic& other) {
    return (isOfType(one, EntityType::Activity) && isOfType(other, EntityType::Activity)) ||
           (isOfType(one, EntityType::Dependency) && isOfType(other, EntityType::Dependency));
}

// The relation of `context`'s decomposition that ends at `owner` in the slot of `element` ("-"
// takes any slot).
std::shared_ptr<ObjRelation> ownerInContext(const ObjRelations& decomposition, const generic& owner,
                                            const std::string& element) {
    // The slot is compared as decimal text: slot 7 matches the element "7" but not "07".
    for (const auto& relation : decomposition) {
        if (relation->EndID() == EntityID(owner.ID()) &&
            (element == kNoPath || std::to_string(relation->SlotID()) == element)) {
            return relation;
        }
    }
    return nullptr;
}

std::shared_ptr<ObjRelation> firstEndingAt(const ObjRelations& decomposition,
                                           const generic& owner) {
    // Takes the first relation in decomposition order that ends at the owner, whatever its slot.
    return ownerInContext(decomposition, owner, std::string(kNoPath));
}

void refuseSecondVerticalConnector(const ObjRelations& connectors, const generic& port) {
    // Matches on public ID: any connector already starting or ending at the port refuses a new
    // one.
    const std::int32_t id = EntityID(port.ID());
    for (const auto& connector : connectors) {
        if (connector->StartID() == id || connector->EndID() == id) {
            throw catalogueError(msg::RemoveVerticalConnectorsFirst);
        }
    }
}

std::string relationName(std::int16_t type) {
    // Only the codes 17, 18 and 19 are accepted, each mapped to the name passed to the worker; any
    // other code is refused before the caller parses its slot paths.
    switch (type) {
        case 17:
            return "Interaction_in_context";
        case 18:
            return "Causes_in_context";
        case 19:
            return "Maps_to_in_context";
        default:
            throw catalogueError(msg::InvalidHorizontalRelation);
    }
}

}  // namespace

// The Changed flag, the context list and the change array are never read, so no context
// specialization happens here and the connector is made on the context itself.
std::shared_ptr<ObjRelation> Entity::CreateConnector(
    Entity& EntStartPort, Entity& EntEndPort, bool& /*Changed*/, const ObjRelations& /*ContRels*/,
    ChangeArray& /*ChanArr*/, std::string& StartPortSlots, std::string& EndPortSlots,
    const std::string& UID, const std::string& SlotUID) {
    generic& context = boundWorker(*this);
    // Only a Thing or an Activity context may hold connectors; any other type is refused.
    if (!isOfType(context, EntityType::Thing) && !isOfType(context, EntityType::Activity)) {
        throw catalogueError(msg::ConnectorsNeedActivityContext);
    }
    const Path S = parseSlotPath(StartPortSlots);
    const Path E = parseSlotPath(EndPortSlots);
    // m and n index the last element of each path, the one that names the slot in the context's
    // decomposition. A three-item start path gives m = 2, a top element S[2] and the element below
    // it, S[1].
    const std::size_t m = S.size() - 1;
    const std::size_t n = E.size() - 1;
    const auto decomposition = context.GetDecomposition();
    // Checked first so that an empty decomposition reports NoDecompositionChildren instead of a
    // missing slot, which inSlot alone would produce.
    if (decomposition->empty()) {
        throw catalogueError(msg::NoDecompositionChildren);
    }
    // The start side reports the slot number it could not find; the end side reports only that a
    // slot was missing.
    const auto startTop = inSlot(*decomposition, S[m]);
    if (!startTop) {
        throw slotIdNotFound(slotOfElement(S[m]));
    }
    const auto endTop = required(inSlot(*decomposition, E[n]));
    LibraryTransaction operation(global_db().database());
    std::shared_ptr<ObjRelation> connector;
    // Equal path lengths make the connector horizontal. Each side then gets two relations, the one
    // in its child's decomposition and the top one, lower first. Two-item paths on both sides give
    // m = n = 1.
    if (m == n) {
        const auto startBelow = belowChild(*startTop, S[m - 1]);
        const auto endBelow = belowChild(*endTop, E[n - 1]);
        connector = context.CreateHorizontalConnector(EntStartPort, EntEndPort,
                                                      listOf({startBelow, startTop}),
                                                      listOf({endBelow, endTop}), 0, UID, SlotUID);
        // Only a null horizontal connector is refused; the vertical results are returned as the
        // worker gives them.
        if (!connector) {
            throw catalogueError(msg::RelationNotMade);
        }
    } else if (m < n) {
        const auto endBelow = belowChild(*endTop, E[n - 1]);
        // Only this branch checks kinds: the context and the end child must both be activities or
        // both be dependencies.
        if (!sameKind(context, workerOf(endTop->EndID()))) {
            throw catalogueError(msg::VerticalConnectorPorts);
        }
        connector = context.CreateVerticalConnector(EntStartPort, EntEndPort, listOf({startTop}),
                                                    listOf({endBelow, endTop}), true, UID, SlotUID);
    } else {
        const auto startBelow = belowChild(*startTop, S[m - 1]);
        connector = context.CreateVerticalConnector(EntStartPort, EntEndPort,
                                                    listOf({startBelow, startTop}),
                                                    listOf({endTop}), false, UID, SlotUID);
    }
    operation.commit();
    return connector;
}

// Finds both ends by climbing from the ports themselves instead of comparing path lengths. It
// chooses horizontal or vertical by whether a port belongs to the context, and applies the context
// path inside the transaction.
std::shared_ptr<ObjRelation> Entity::CreateConnector_bak(
    Entity& EntStartPort, Entity& EntEndPort, bool& Changed, const ObjRelations& ContRels,
    ChangeArray& ChanArr, std::string& StartPortSlots, std::string& EndPortSlots) {
    generic& context = boundWorker(*this);
    // Unlike CreateConnector, this accepts only an Activity context.
    if (!isOfType(context, EntityType::Activity)) {
        throw catalogueError(msg::ConnectorsNeedActivityContext);
    }
    const Path S = parseSlotPath(StartPortSlots);
    const Path E = parseSlotPath(EndPortSlots);
    const generic& startPort = boundWorker(EntStartPort);
    const generic& endPort = boundWorker(EntEndPort);

    enum class Kind { Horizontal, StartOnContext, EndOnContext } kind = Kind::Horizontal;
    Entities ownPorts;
    // The connector is vertical when either port is one of the context's own ports. The first port
    // in list order that matches either end decides, so if both ends are context ports, the one
    // listed first wins.
    context.GetPorts(ownPorts, nullptr);
    for (const auto& port : ownPorts) {
        const std::int32_t key = port->GetGeneric()->ID();
        if (key == startPort.ID()) {
            kind = Kind::StartOnContext;
            break;
        }
        if (key == endPort.ID()) {
            kind = Kind::EndOnContext;
            break;
        }
    }
    ObjRelations verticals;
    // Only relations of the Connector type count as existing verticals for the
    // one-connector-per-port rule below.
    const auto inContext = context.GetContextConnectors(false);
    for (const auto& connector : *inContext) {
        if (connector->RelationType() == static_cast<std::int16_t>(RelationType::Connector)) {
            verticals.AddItem(connector);
        }
    }

    // Both climbs run before the kind is acted on, so a path error on either side surfaces even
    // for a vertical connector.
    Climb start = climbFrom(startPort, S, false);
    Climb end = climbFrom(endPort, E, true);
    const auto decomposition = context.GetDecompRelations();
    switch (kind) {
        case Kind::Horizontal: {
            // A horizontal connector must join an activity with a dependency, in either order; two
            // activities or two dependencies are refused.
            const bool activityAndDependency = (isOfType(start.owner, EntityType::Activity) &&
                                                isOfType(end.owner, EntityType::Dependency)) ||
                                               (isOfType(start.owner, EntityType::Dependency) &&
                                                isOfType(end.owner, EntityType::Activity));
            if (!activityAndDependency) {
                throw catalogueError(msg::HorizontalConnectorPorts);
            }
            // Here the top relation must also sit in the slot named by the path's last element,
            // unless that element is "-".
            const auto startTop = ownerInContext(*decomposition, start.owner, S.back());
            const auto endTop = ownerInContext(*decomposition, end.owner, E.back());
            if (!startTop || !endTop) {
                throw catalogueError(msg::ConnectorPortsNotInDecomposition);
            }
            start.relations.push_back(startTop);
            end.relations.push_back(endTop);
            break;
        }
        case Kind::StartOnContext: {
            if (!sameKind(context, end.owner)) {
                throw catalogueError(msg::VerticalConnectorPorts);
            }
            // The context's own port gets no top relation and keeps just its climb, while the
            // other owner's relation is taken in any slot.
            const auto endTop = firstEndingAt(*decomposition, end.owner);
            if (!endTop) {
                throw catalogueError(msg::ConnectorPortsNotInDecomposition);
            }
            end.relations.push_back(endTop);
            refuseSecondVerticalConnector(verticals, startPort);
            break;
        }
        case Kind::EndOnContext: {
            if (!sameKind(context, start.owner)) {
                throw catalogueError(msg::VerticalConnectorPorts);
            }
            const auto startTop = firstEndingAt(*decomposition, start.owner);
            if (!startTop) {
                throw catalogueError(msg::ConnectorPortsNotInDecomposition);
            }
            start.relations.push_back(startTop);
            refuseSecondVerticalConnector(verticals, endPort);
            break;
        }
    }

    LibraryTransaction operation(global_db().database());
    // The specialization is made inside the same transaction, so it is committed together with the
    // connector.
    if (!ContRels.empty()) {
        ResolveContextEntity(ContRels, Changed, ChanArr);
    }
    std::shared_ptr<ObjRelation> connector;
    if (kind == Kind::Horizontal) {
        // This creator passes empty UID and SlotUID strings to the worker.
        connector = context.CreateHorizontalConnector(
            EntStartPort, EntEndPort, listOf(start.relations), listOf(end.relations), 0, "", "");
        if (!connector) {
            throw catalogueError(msg::RelationNotMade);
        }
    } else {
        connector = context.CreateVerticalConnector(EntStartPort, EntEndPort,
                                                    listOf(start.relations), listOf(end.relations),
                                                    kind == Kind::StartOnContext, "", "");
    }
    operation.commit();
    return connector;
}

// The entity arguments, the Changed flag, the context list and the change array are unused. The
// parsed paths go to the worker with no slot resolved here, and no transaction is opened.
std::shared_ptr<ObjRelation> Entity::CreateHorizonalRelation(
    std::int16_t rel_type, Entity& /*StartEntity*/, Entity& /*EndEntity*/, bool& /*Changed*/,
    const ObjRelations& /*ContRels*/, ChangeArray& /*ChanArr*/, std::string& StartSlotsString,
    std::string& EndSlotsString, const std::string& UID, const std::string& SlotUID) {
    generic& context = boundWorker(*this);
    const std::string name = relationName(rel_type);
    const Path start = parseSlotPath(StartSlotsString);
    const Path end = parseSlotPath(EndSlotsString);
    std::shared_ptr<ObjRelation> relation;
    // The worker signals failure by returning false, which becomes RelationNotMade; on success it
    // has filled `relation`.
    if (!context.CreateHorizontalRelation(relation, rel_type, name, start, end, 0, UID, SlotUID)) {
        throw catalogueError(msg::RelationNotMade);
    }
    return relation;
}

}  // namespace kt
