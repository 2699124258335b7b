/*
 * Exercises the three ways an entity makes a relation in its own context: CreateConnector,
 * CreateConnector_bak and CreateHorizonalRelation. Each is called on a freshly loaded context
 * entity, with freshly loaded start and end entities. A successful call is checked by reading the
 * stored relation row by its key, and the rows stored after it, which hold the copies made for
 * Plant A. A refused call is checked by its error number and description. It is also checked by
 * comparing a snapshot of the whole catalogue taken before the call with one taken after, so any
 * partial write fails the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/attributes/obj_relation.h"
#include "server/database/errors.h"
#include "server/database/object_id.h"
#include "server/entities/entity.h"
#include "server/entities/generic.h"
#include "server/entities/obj_relations.h"
#include "tests/server/database/open_catalogue_fixture.h"
#include "tests/server/support/fixture_catalogue.h"
#include "tests/server/support/relation_rows.h"
#include "tests/server/support/workshop.h"

namespace kt {
namespace {

using test::errorOf;
using test::loadedWorker;
using Keys = std::vector<std::int32_t>;

// The workshop (workshop.h), in which connectors are drawn.
class ContextConnectors : public test::OpenCatalogueFixture {
protected:
    // The base set-up opens the catalogue first, and the workshop is written into that open
    // catalogue, so these two steps cannot be swapped.
    void SetUp() override {
        OpenCatalogueFixture::SetUp();
        shop_ = test::Workshop::make();
    }

    // Loads a new Entity for `key` on each call, so no two calls share an object.
    static std::shared_ptr<Entity> entity(std::int32_t key) {
        auto bound = std::make_shared<Entity>();
        bound->LoadFromID(EntityID(key));
        return bound;
    }
    // The paths are taken by value, so the method may change its copies while the caller's strings
    // stay as they were; both trailing names are passed empty.
    std::shared_ptr<ObjRelation> connect(std::int32_t context, std::int32_t start, std::int32_t end,
                                         std::string startPath, std::string endPath) {
        return entity(context)->CreateConnector(*entity(start), *entity(end), changed_, noContext_,
                                                changes_, startPath, endPath, "", "");
    }
    // Always works in Plant's context; an empty path is passed where a case gives none.
    std::shared_ptr<ObjRelation> connectBak(std::int32_t start, std::int32_t end,
                                            std::string startPath = "", std::string endPath = "") {
        return entity(shop_.plant)
            ->CreateConnector_bak(*entity(start), *entity(end), changed_, noContext_, changes_,
                                  startPath, endPath);
    }
    // The rows of Plant A that repeat `relation`: (start, end) of each.
    Keys repeatedInPlantA(const ObjRelation& relation) {
        Keys ends;
        // The rows stored after the relation's key include its copies. Only those whose context is
        // Plant A are kept, flattened as start then end; for example, one copy from Out to Heat
        // gives {out, heat}.
        for (const auto& row : test::storedRelationsAfter(test::keyOf(relation))) {
            if (row.context == shop_.plantA) {
                ends.insert(ends.end(), {row.start, row.end});
            }
        }
        return ends;
    }

    test::FixtureCatalogue make_;
    // An empty set of relations, passed to each creation call as its context relations.
    ObjRelations noContext_;
    ChangeArray changes_;
    // Passed by reference to every creation call; the tests that read it expect it to still be
    // false.
    bool changed_ = false;
    test::Workshop shop_;
};

// The paths decide which connector is made. Two ports each reached in two steps (port slot, child
// slot) give a "Connector". A one-step path such as "7", which names Plant's own port Feed, gives
// a "Vertical Connector" in slot 0. Every connector is stored with type 2 in Plant's context, with
// its context path as start path, colon, end path.
TEST_F(ContextConnectors, TheShapeOfThePathsDecidesTheConnector) {
    struct Case {
        std::int32_t start, end;
        const char* startPath;
        const char* endPath;
        const char* name;
        std::int32_t slot;  // -1: a new one
    };
    const Case cases[] = {
        {shop_.out, shop_.heat, "12,5", "15,6", "Connector", -1},
        {shop_.feed, shop_.heat, "7", "15,6", "Vertical Connector", 0},
        {shop_.out, shop_.feed, "12,5", "7", "Vertical Connector", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startPath + std::string(":") + c.endPath);
        std::string startPath = c.startPath;
        std::string endPath = c.endPath;
        const auto connector =
            entity(shop_.plant)
                ->CreateConnector(*entity(c.start), *entity(c.end), changed_, noContext_, changes_,
                                  startPath, endPath, "", "");
        // A successful call empties both path strings it was given.
        EXPECT_TRUE(startPath.empty() && endPath.empty());
        const auto row = test::storedRelation(test::keyOf(*connector));
        EXPECT_EQ((Keys{row.type, row.start, row.end, row.context}),
                  (Keys{2, c.start, c.end, shop_.plant}));
        EXPECT_EQ(row.name, c.name);
        EXPECT_EQ(row.contextPath, std::string(c.startPath) + ":" + c.endPath);
        // Slots are compared only for vertical connectors, which the cases expect in slot 0.
        if (c.slot >= 0) {
            EXPECT_EQ(row.slot, c.slot);
        }
        // Plant A finds the same ports, whichever side is the context's own.
        EXPECT_EQ(repeatedInPlantA(*connector), (Keys{c.start, c.end}));
        EXPECT_FALSE(changed_);
    }
}

// Each refusal is an object error or a type mismatch that leaves the catalogue exactly as it was.
// The cases are a port as context, a context with no children, slot numbers that Plant or its
// children do not hold, a connector from a port to itself, and an empty start path.
TEST_F(ContextConnectors, BadPathsAreRefusedBeforeAnythingIsWritten) {
    const std::int32_t bare = make_.entity("Bare", EntityType::Activity);
    const std::int32_t port = make_.entity("Lone port", EntityType::Port);
    struct Case {
        std::int32_t context, start, end;
        const char* startPath;
        const char* endPath;
        std::int32_t number;
        const char* description;  // empty: not compared
    };
    const Case cases[] = {
        {port, shop_.out, shop_.heat, "12,5", "15,6", objectError(28),
         "Connectors can only be created in the context of activities."},
        {bare, shop_.out, shop_.heat, "12,5", "15,6", objectError(29),
         "The context entity has no decomposition children"},
        {shop_.plant, shop_.out, shop_.heat, "12,99", "15,6", objectError(29),
         "The slot id 99 was not found."},
        {shop_.plant, shop_.out, shop_.heat, "12,5", "15,99", objectError(29),
         "The slot id was not found."},
        {shop_.plant, shop_.out, shop_.heat, "13,5", "15,6", objectError(29),
         "The slot id was not found."},
        {shop_.plant, shop_.feed, shop_.feed, "7", "7", objectError(29),
         "The slot id was not found."},
        // Plant and Mixer are not both activities.
        {shop_.plant, shop_.feed, shop_.out, "7", "12,5", objectError(33), ""},
        {shop_.plant, shop_.out, shop_.heat, "", "15,6", typeMismatch().number(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startPath + std::string(":") + c.endPath);
        // A snapshot of the whole catalogue, compared after the call to show that nothing was
        // written.
        const std::string before = test::catalogueState();
        std::string startPath = c.startPath;
        const auto error =
            errorOf([&] { connect(c.context, c.start, c.end, startPath, c.endPath); });
        EXPECT_EQ(error.number(), c.number);
        // An empty description means the case compares only the number.
        if (*c.description != '\0') {
            EXPECT_EQ(error.description(), c.description);
        }
        EXPECT_EQ(test::catalogueState(), before);
    }
    // The context type is checked before the paths are taken.
    std::string startPath = "12,5";
    std::string endPath = "15,6";
    errorOf([&] {
        entity(port)->CreateConnector(*entity(shop_.out), *entity(shop_.heat), changed_, noContext_,
                                      changes_, startPath, endPath, "", "");
    });
    EXPECT_EQ(startPath + ":" + endPath, "12,5:15,6");
}

TEST_F(ContextConnectors, AConnectorWhoseRowCannotBeWrittenIsError28WithNothingLeft) {
    // A trigger aborts every insert of a relation whose context is Plant, so the connector's row
    // cannot be stored. The call must report error 28 and leave the catalogue as it was before.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON Relation WHEN NEW.rel_context_ent_id = " +
        std::to_string(shop_.plant) + " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    const std::string before = test::catalogueState();
    EXPECT_EQ(
        errorOf([&] { connect(shop_.plant, shop_.out, shop_.heat, "12,5", "15,6"); }).number(),
        objectError(28));
    EXPECT_EQ(test::catalogueState(), before);
}

// CreateConnector_bak resolves an empty path from the port's parents, so a port with two parents
// is ambiguous. It also checks that each port's owner sits directly in Plant's decomposition, and
// that the owners' kinds suit the connector.
TEST_F(ContextConnectors, TheEarlierMemberChecksTheOwnersOfThePorts) {
    const std::int32_t tank = make_.entity("Tank", EntityType::Dependency);
    const std::int32_t lid = make_.entity("Lid", EntityType::Port);
    // Lid's owner, Tank, is never put into Plant.
    test::Decompose(tank, lid, 17);
    const std::int32_t kiln = make_.entity("Kiln", EntityType::Activity);
    test::Decompose(kiln, shop_.heat, 18);  // "Heat" has two parents now
    struct Case {
        std::int32_t start, end;
        const char* startPath;
        const char* endPath;
        std::int32_t number;
        const char* description;
    };
    const Case cases[] = {
        {shop_.heat, shop_.valve, "", "", 29,
         "Ambiguous context path -- Heat has multiple parents"},
        {shop_.heat, shop_.valve, "19", "", 29, "The slot id 19 was not found."},
        {shop_.out, shop_.heat, "", "", 29, "Ambiguous context path -- Heat has multiple parents"},
        {shop_.out, shop_.valve, "", "", 30,
         "Horizontal connectors can only be formed between a port of an activity and a port of "
         "a dependency."},
        // Oven holds Heat in slot 15, but Plant holds Oven in slot 6.
        {shop_.heat, shop_.valve, "15", "", 31,
         "Connectors can only be created between ports of the entities that exist in the "
         "immediate decomposition of the context entity."},
        {shop_.heat, lid, "15,6", "", 31,
         "Connectors can only be created between ports of the entities that exist in the "
         "immediate decomposition of the context entity."},
        // Plant A's copy uses "Feed" too: its slot picks Plant's relation.
        {shop_.feed, shop_.valve, "7", "", 33,
         "Vertical connectors can only be formed between a ports of activities or between ports "
         "of dependency."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const std::string before = test::catalogueState();
        // connectBak always works in Plant's context, so each case varies only the ends and their
        // paths.
        const auto error = errorOf([&] { connectBak(c.start, c.end, c.startPath, c.endPath); });
        EXPECT_EQ(error.number(), objectError(c.number));
        EXPECT_EQ(error.description(), c.description);
        EXPECT_EQ(test::catalogueState(), before);
    }
}

TEST_F(ContextConnectors, TheEarlierMemberTakesOneVerticalConnectorPerPortOfTheContext) {
    // An empty end path is filled in: Valve's one parent is Pipe, in slot 16, and Plant holds Pipe
    // in slot 8, which gives "16,8".
    const auto first = connectBak(shop_.heat, shop_.valve, "15,6", "");
    EXPECT_EQ(test::storedRelation(test::keyOf(*first)).contextPath, "15,6:16,8");

    // The one-step end path "15" is completed with Oven's slot in Plant, giving "15,6".
    const auto vertical = connectBak(shop_.feed, shop_.heat, "7", "15");
    const auto row = test::storedRelation(test::keyOf(*vertical));
    EXPECT_EQ(row.name, "Vertical Connector");
    EXPECT_EQ(row.contextPath, "7:15,6");
    EXPECT_EQ(repeatedInPlantA(*vertical), (Keys{shop_.feed, shop_.heat}));
    const std::string before = test::catalogueState();
    // Making the same vertical connector a second time is refused with error 34 and writes
    // nothing.
    EXPECT_EQ(errorOf([&] { connectBak(shop_.feed, shop_.heat, "7", "15"); }).number(),
              objectError(34));
    EXPECT_EQ(test::catalogueState(), before);
    // A thing is no context for it.
    EXPECT_EQ(errorOf([&] {
                  std::string none;
                  // Mixer is made without the activity type, so it is refused as a context with
                  // error 28.
                  entity(shop_.mixer)
                      ->CreateConnector_bak(*entity(shop_.out), *entity(shop_.heat), changed_,
                                            noContext_, changes_, none, none);
              }).number(),
              objectError(28));
}

// CreateHorizonalRelation stores the entities the paths reach, not the ones passed: Feed is given
// for both ends, yet "12,5" and "15,6" store Out and Heat. Plant A gets one copy with the same
// slot and the given unique id.
TEST_F(ContextConnectors, ARelationInContextJoinsTheEntitiesThePathsReach) {
    std::string startPath = "12,5";
    std::string endPath = "15,6";
    const auto relation =
        entity(shop_.plant)
            ->CreateHorizonalRelation(18, *entity(shop_.feed), *entity(shop_.feed), changed_,
                                      noContext_, changes_, startPath, endPath, "shared", "");
    EXPECT_TRUE(startPath.empty() && endPath.empty());
    const auto row = test::storedRelation(test::keyOf(*relation));
    EXPECT_EQ((Keys{row.type, row.start, row.end, row.context}),
              (Keys{18, shop_.out, shop_.heat, shop_.plant}));
    EXPECT_EQ(row.name, "Causes_in_context");
    EXPECT_EQ(row.slotName, "Causes_in_context_slot");
    EXPECT_EQ(row.contextPath, "12,5:15,6");
    const auto copies = test::storedRelationsAfter(row.key);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ((Keys{copies[0].context, copies[0].start, copies[0].end, copies[0].slot}),
              (Keys{shop_.plantA, shop_.out, shop_.heat, row.slot}));
    EXPECT_EQ(copies[0].uniqueId, "shared");

    struct Case {
        std::int16_t type;
        const char* startPath;
        std::int32_t number;
    };
    // Each case is refused with objectError of its number and writes nothing: type 20 with good
    // paths, type 17 with an empty start path, and type 19 with a slot Plant does not hold.
    for (const Case& c : {Case{20, "12,5", 10}, Case{17, "", 28}, Case{19, "12,9", 28}}) {
        SCOPED_TRACE(c.type);
        const std::string before = test::catalogueState();
        std::string from = c.startPath;
        std::string to = "15,6";
        EXPECT_EQ(errorOf([&] {
                      entity(shop_.plant)
                          ->CreateHorizonalRelation(c.type, *entity(shop_.out), *entity(shop_.heat),
                                                    changed_, noContext_, changes_, from, to, "",
                                                    "");
                  }).number(),
                  objectError(c.number));
        EXPECT_EQ(test::catalogueState(), before);
    }
}

}  // namespace
}  // namespace kt
