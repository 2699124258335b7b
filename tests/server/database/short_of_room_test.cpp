#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/attributes/obj_attribute.h"
#include "server/attributes/obj_rel_attribute.h"
#include "server/attributes/obj_relation.h"
#include "server/catalogue/catalogue_queries.h"
#include "server/catalogue/ktdb.h"
#include "server/database/catalogue_creator.h"
#include "server/database/database.h"
#include "server/database/db.h"
#include "server/database/errors.h"
#include "server/database/key_allocation.h"
#include "server/database/object_id.h"
#include "server/database/transaction.h"
#include "server/entities/entities.h"
#include "server/entities/entity.h"
#include "server/entities/generic.h"
#include "server/entities/obj_relations.h"
#include "tests/server/database/file_alone.h"
#include "tests/server/database/legacy_catalogues.h"
#include "tests/server/database/short_of_room.h"
#include "tests/server/support/fixture_catalogue.h"
#include "tests/server/support/workshop.h"
#include "tests/support/file_size_limit.h"

// Published changes, and a host's transaction around them, that run short of room: the refused
// change leaves the catalogue as it was, whole on its own, with no journal beside it.

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::Attempt;
using test::errorOf;
using test::journalOf;
using test::Judge;
using test::kFewPagesInMemory;
using test::kPage;
using test::loadedWorker;
using test::readAlone;
using test::Shortage;
using test::ShortOfRoom;
using vrn::testing::FileSizeLimit;

std::shared_ptr<Entity> entity(std::int32_t key) {
    return GetEntity(EntityID(key));
}

std::shared_ptr<Entities> listOf(const std::vector<std::int32_t>& keys) {
    auto list = std::make_shared<Entities>();
    for (const std::int32_t key : keys) {
        list->AddItem(entity(key));
    }
    return list;
}

ObjRelations path(const std::vector<std::string>& uids) {
    ObjRelations relations;
    for (const std::string& uid : uids) {
        relations.AddItem(GetRelationByUID(uid));
    }
    return relations;
}

// The catalogue every published change below starts from: the workshop (workshop.h), with more.
//
// "Plant" also decomposes into the dependency "Hose" (slot 9, relation "to hose"), which "Plant A"
// inherited too; "Oven" has the port "Tap" (a consumer, slot 17, "to tap"), and "Valve" is a
// producer. "Oven" manages "Pipe" in "Plant"; "Mixer" has the attribute "Colour", its relation
// from "Plant" the attribute "Weight"; "Oven" is performed at the resource "Kettle" ("oven at
// kettle"), which leads to the exception group "Alarm" by a navigation relation.
//
// The activity "Run" has its own bundle, the bundle "Fast" and the specialization "Sprint"; the
// thing "Tool" has the specialization "Knife"; "Spare" and the activity "Burner" stand alone.
// For the repairs of CleanDB, "Run" has an attribute that "Sprint" lacks, and "Kettle" a
// relation to a deleted entity. (The first repair is the upgrade's, which makes its mark as the
// catalogue opens.)
struct StockedWorkshop : test::Workshop {
    std::int32_t hose = 0, tap = 0, kettle = 0, alarm = 0, run = 0, fast = 0, sprint = 0, tool = 0,
                 knife = 0, spare = 0, burner = 0;

    static StockedWorkshop make() {
        StockedWorkshop shop(test::Workshop::make());
        shop.stockPlant();
        shop.makeTheRest();
        return shop;
    }

private:
    explicit StockedWorkshop(const test::Workshop& workshop) : test::Workshop(workshop) {}

    void stockPlant() {
        hose = make_.entity("Hose", EntityType::Dependency);
        tap = make_.entity("Tap", EntityType::Port);
        loadedWorker(tap).AddNewAttribute("PortType", 2, std::string("Consumer"));
        loadedWorker(valve).AddNewAttribute("PortType", 2, std::string("Producer"));
        test::Decompose(oven, tap, 17, "to tap");
        test::Decompose(plant, hose, 9, "to hose");
        ChangeArray changes;
        bool changed = false;
        entity(pipe)->AddItemToAttrCol("kt_ManagingEntities", entity(oven), path({"to pipe"}),
                                       changed, changes);
        loadedWorker(mixer).AddNewAttribute("Colour", 2, std::string("red"));
        GetRelationByUID("to mixer")->AddNewAttribute("Weight", std::string("heavy"));
    }

    void makeTheRest() {
        kettle = make_.entity("Kettle", EntityType::Resource);
        alarm = make_.entity("Alarm", EntityType::ExceptionGroup);
        entity(oven)->AddRelation(*entity(kettle), 15, "oven at kettle", "");
        entity(kettle)->AddNewNavRelation(*entity(alarm), "", "");
        run = entity(0)->AddNewSpecialization("Run", "")->GetGeneric()->ID();
        fast = make_.entity("Fast", EntityType::Bundle);
        entity(run)->AddItemToAttrCol("kt_Bundles", entity(fast));
        sprint = entity(run)->AddNewSpecialization("Sprint", "")->GetGeneric()->ID();
        tool = make_.entity("Tool");
        knife = make_.entity("Knife");
        make_.specialize(tool, knife);
        spare = make_.entity("Spare");
        burner = make_.entity("Burner", EntityType::Activity);
        const std::int32_t scrap = make_.entity("Scrap");
        entity(kettle)->AddNewNavRelation(*entity(scrap), "", "");
        Database& database = global_db().database();
        Transaction repairs(database);
        database.execute(
            "INSERT INTO Attributes (atri_id, atri_name, atri_data_type, atri_value, atri_ent_ref, "
            "atri_deleted, atri_inherit_behavior) VALUES (?, 'Speed', 'String', 'fast', ?, 0, 2)",
            NextKey(database, KeyColumn::Attribute), run);
        database.execute("UPDATE Entity SET ent_deleted = 1 WHERE ent_id = ?", scrap);
        repairs.commit();
    }

    test::FixtureCatalogue make_;
};

struct Change {
    std::string label;
    std::function<void(const StockedWorkshop&)> run;
    // The change's own word for a failure of some of its steps, which the host then reads
    // instead of the library's refusal.
    std::string refusal{};
};

// What the members that edit inside a context take besides the path, and hand back.
struct ContextResults {
    ChangeArray changes;
    bool changed = false;
};

// The published changes of KTDB and Entity, each once on the workshop.
std::vector<Change> catalogueAndEntityChanges() {
    using W = const StockedWorkshop&;
    const auto context = std::make_shared<ContextResults>();
    const auto clean = [](std::int16_t operation) {
        return [operation](W) {
            std::int32_t ok = 0;
            std::int32_t corrected = 0;
            KTDB().CleanDB(operation, ok, corrected);
        };
    };
    const auto decompositionIn = [](std::int32_t owner, std::int32_t end) {
        ObjRelations found;
        const auto decomposition = entity(owner)->GetDecomposition();
        for (const auto& relation : *decomposition) {
            if (relation->EndID() == EntityID(end)) {
                found.AddItem(relation);
            }
        }
        return found;
    };
    const ObjRelations none;
    const std::string notMade = "Relation could not be made.";
    return {
        {"GetNewBundle", [](W) { KTDB().GetNewBundle("Kit"); }},
        {"CleanDB 2", clean(2)},
        {"CleanDB 3", clean(3)},
        {"CleanDB 4", clean(4)},
        {"setName", [](W w) { entity(w.mixer)->setName("Blender"); }},
        {"UpdateCachedCounts", [](W w) { entity(w.plant)->UpdateCachedCounts(); }},
        {"AddRelation", [](W w) { entity(w.oven)->AddRelation(*entity(w.kettle), 15, "", ""); }},
        {"AddPerformedBy", [](W w) { entity(w.oven)->AddPerformedBy(*entity(w.kettle), "", ""); }},
        {"AddException", [](W w) { entity(w.oven)->AddException(*entity(w.alarm), "", ""); }},
        {"AddExceptionHandler",
         [](W w) { entity(w.alarm)->AddExceptionHandler(*entity(w.oven), 12, "", ""); }},
        {"AddNewNavRelation",
         [](W w) { entity(w.mixer)->AddNewNavRelation(*entity(w.oven), "", ""); }},
        {"RemoveNavRelation", [](W w) { entity(w.alarm)->RemoveNavRelation(*entity(w.kettle)); }},
        {"SetAttributeValue",
         [](W w) { entity(w.mixer)->SetAttributeValue("Colour", std::string("blue")); }},
        {"SetAttributeValue in a context",
         [context](W w) {
             entity(w.mixer)->SetAttributeValue("Colour", std::string("blue"), path({"to mixer"}),
                                                context->changed, context->changes);
         }},
        {"SetAttributeObject",
         [](W w) { entity(w.fast)->SetAttributeObject("kt_Activities", listOf({w.sprint})); }},
        {"SetAttributeObject in a context",
         [context](W w) {
             entity(w.valve)->SetAttributeObject("kt_ManagingEntity", GetRelationByUID("to tap"),
                                                 path({"to valve", "to pipe"}), context->changed,
                                                 context->changes);
         }},
        {"AddItemToAttrCol",
         [](W w) { entity(w.fast)->AddItemToAttrCol("kt_Activities", entity(w.sprint)); }},
        {"AddItemToAttrCol in a context",
         [context](W w) {
             entity(w.hose)->AddItemToAttrCol("kt_ManagingEntities", entity(w.oven),
                                              path({"to hose"}), context->changed,
                                              context->changes);
         }},
        {"RemoveItemFromAttrCol",
         [](W w) { entity(w.run)->RemoveItemFromAttrCol("kt_Bundles", 2); }},
        {"AddNewAttribute",
         [](W w) {
             std::vector<std::int32_t> contextKeys{0};
             std::vector<std::int32_t> changedKeys;
             std::int16_t inherit = 2;
             entity(w.plant)->AddNewAttribute("Size", contextKeys, changedKeys,
                                              std::string("large"), inherit);
         }},
        {"DeleteAttribute", [](W w) { entity(w.mixer)->DeleteAttribute("Colour"); }},
        {"AddDecomp",
         [context, none](W w) {
             entity(w.oven)->AddDecomp(*entity(w.feed), none, context->changes, context->changed,
                                       "", "");
         }},
        {"AddDecomp in a context",
         [context, decompositionIn](W w) {
             entity(w.oven)->AddDecomp(*entity(w.feed), decompositionIn(w.plantA, w.oven),
                                       context->changes, context->changed, "", "");
         }},
        {"RemoveFromDecomp",
         [](W w) { entity(w.oven)->RemoveFromDecomp(*entity(w.plant), 6, "", false); },
         "Relation could not be deleted."},
        {"ReplaceInDecomp",
         [context, none](W w) {
             entity(w.plant)->ReplaceInDecomp(GetRelationByUID("to oven")->ID(), *entity(w.oven),
                                              *entity(w.burner), none, context->changes,
                                              context->changed, "", "");
         }},
        {"ReFineInDecomp",
         [context, none](W w) {
             entity(w.plant)->ReFineInDecomp(GetRelationByUID("to oven")->ID(), *entity(w.oven),
                                             *entity(w.burner), none, context->changes,
                                             context->changed, "");
         }},
        {"CreateConnector",
         [context, none](W w) {
             std::string from = "12,5";
             std::string to = "15,6";
             entity(w.plant)->CreateConnector(*entity(w.out), *entity(w.heat), context->changed,
                                              none, context->changes, from, to, "", "");
         },
         notMade},
        {"CreateConnector_bak",
         [context, none](W w) {
             std::string from;
             std::string to;
             entity(w.plant)->CreateConnector_bak(*entity(w.heat), *entity(w.valve),
                                                  context->changed, none, context->changes, from,
                                                  to);
         },
         notMade},
        {"CreateHorizonalRelation",
         [context, none](W w) {
             std::string from = "12,5";
             std::string to = "15,6";
             entity(w.plant)->CreateHorizonalRelation(18, *entity(w.feed), *entity(w.feed),
                                                      context->changed, none, context->changes,
                                                      from, to, "", "");
         },
         notMade},
        {"AddNewSpecialization", [](W w) { entity(w.plant)->AddNewSpecialization("Plant B", ""); }},
        {"AdoptSpecialization", [](W w) { entity(w.tool)->AdoptSpecialization(*entity(w.spare)); }},
        {"RemoveFromSpec", [](W w) { entity(w.knife)->RemoveFromSpec(*entity(w.tool)); }},
    };
}

// The published changes of attributes, relations and relation attributes, each once on the
// workshop.
std::vector<Change> attributeAndRelationChanges() {
    using W = const StockedWorkshop&;
    const auto colour = [](W w) { return entity(w.mixer)->GetAttribute("Colour"); };
    const auto weight = [](W) { return GetRelationByUID("to mixer")->GetAttribute("Weight"); };
    const auto toMixer = [](W) { return GetRelationByUID("to mixer"); };
    return {
        {"ObjAttribute setName", [=](W w) { colour(w)->setName("Hue"); }},
        {"ObjAttribute setDataType", [=](W w) { colour(w)->setDataType("Integer"); }},
        {"ObjAttribute setDeleted", [=](W w) { colour(w)->setDeleted(true); }},
        {"ObjAttribute setDefaultValue",
         [=](W w) { colour(w)->setDefaultValue(std::string("grey")); }},
        {"ObjAttribute setInheritFromParent", [=](W w) { colour(w)->setInheritFromParent(true); }},
        {"ObjAttribute setInheritanceBehaviour",
         [=](W w) { colour(w)->setInheritanceBehaviour(3); }},
        {"ObjAttribute setValue", [=](W w) { colour(w)->setValue(std::string("green")); }},
        {"ObjAttribute setObject",
         [](W w) { entity(w.run)->GetAttribute("kt_Bundles")->setObject(listOf({w.fast})); }},
        {"ObjRelation setDisplayOrder", [=](W w) { toMixer(w)->setDisplayOrder(9); }},
        {"ObjRelation SetAttributeValue",
         [=](W w) { toMixer(w)->SetAttributeValue("Weight", std::string("light")); }},
        {"ObjRelation AddNewAttribute",
         [=](W w) { toMixer(w)->AddNewAttribute("Length", std::string("long")); }},
        {"ObjRelation Delete", [](W) { GetRelationByUID("oven at kettle")->Delete(); }},
        {"ObjRelAttribute setValue", [=](W w) { weight(w)->setValue(std::string("light")); }},
        {"ObjRelAttribute setName", [=](W w) { weight(w)->setName("Mass"); }},
        {"ObjRelAttribute setDataType", [=](W w) { weight(w)->setDataType("Integer"); }},
        {"ObjRelAttribute setDeleted", [=](W w) { weight(w)->setDeleted(true); }},
        {"ObjRelAttribute setDefaultValue",
         [=](W w) { weight(w)->setDefaultValue(std::string("none")); }},
        {"ObjRelAttribute setInheritFromParent",
         [=](W w) { weight(w)->setInheritFromParent(false); }},
        {"ObjRelAttribute setInheritanceBehaviour",
         [=](W w) { weight(w)->setInheritanceBehaviour(3); }},
    };
}

// Each published change in turn with room from none up: it runs short of room for its journal
// or for the catalogue's growth at every point where it writes.
TEST_F(ShortOfRoom, EveryPublishedChangeLeavesTheFileAsItWas) {
    constexpr std::uintmax_t kSmallPage = 512;
    const fs::path pristine = directory_.file("workshop.db");
    CreateCatalogue(pristine);
    KTDB().OpenDB(pristine.string());
    const StockedWorkshop shop = StockedWorkshop::make();
    KTDB().CloseDB();
    // Small pages fill soon: most changes of it need a new page at the file's end, which a limit
    // on the size of files stops.
    const fs::path smallPages = directory_.file("workshop in small pages.db");
    fs::copy_file(pristine, smallPages);
    test::runSql(smallPages, "PRAGMA page_size = " + std::to_string(kSmallPage) + "; VACUUM");
    std::vector<Change> changes = catalogueAndEntityChanges();
    std::ranges::move(attributeAndRelationChanges(), std::back_inserter(changes));
    eachShortage([&](const Shortage& shortage) {
        for (const Change& change : changes) {
            SCOPED_TRACE(change.label);
            const fs::path& start = shortage.growthOnly ? smallPages : pristine;
            const int refusals =
                refuseUntilThereIsRoom(shortage, start, shortage.growthOnly ? kSmallPage : kPage,
                                       test::publishedChange([&] { change.run(shop); }),
                                       test::asItWas(start, change.refusal));
            // Every change needs room for its journal; not every one makes its file grow.
            if (!shortage.growthOnly) {
                EXPECT_GT(refusals, 0);
            }
        }
    });
}

// Whether `error` is the refusal of a change to `catalogue` that ran short of room and took a
// host's whole transaction with it.
bool undidTheTransaction(const Error& error, const fs::path& catalogue) {
    return std::ranges::any_of(std::array{ENOSPC, EFBIG}, [&](int reason) {
        return error.description() ==
               "Cannot change the catalogue \"" + catalogue.string() +
                   "\": the system could not write it (" + std::strerror(reason) +
                   "), so every change since the transaction began was undone, and every later "
                   "call in it is refused the same way until it ends.";
    });
}

// A host's own transaction around many changes: when one of them runs short of room, the
// transaction ends whole or not at all. Either the engine undid the failed change alone, and
// the host's transaction goes on (so its next change and its commit go through once there is
// room), or it undid the whole transaction: the file is then as it was, and every change after
// it until the host's transaction ends is refused the same way.
TEST_F(ShortOfRoom, AHostTransactionEndsWholeOrNotAtAll) {
    constexpr int kVariants = 300;
    const fs::path pristine = newCatalogue("parts.db");
    KTDB().OpenDB(pristine.string());
    const std::int32_t part = test::FixtureCatalogue().entity("Part");
    KTDB().CloseDB();
    eachShortage([&](const Shortage& shortage) {
        int made = 0;
        std::optional<Error> later;
        const Attempt specializeMany = [&](const fs::path& catalogue,
                                           const std::function<std::shared_ptr<void>()>&
                                               shortOfRoom) {
            KTDB().OpenDB(catalogue.string());
            global_db().database().execute(kFewPagesInMemory);
            const auto variant = [&](const std::string& name) {
                entity(part)->AddNewSpecialization(name, "tester");
            };
            Transaction outer(global_db().database());
            made = 0;
            later.reset();
            std::optional<Error> refusal;
            try {
                const auto shortTime = shortOfRoom();
                for (; made < kVariants; ++made) {
                    variant("Variant " + std::to_string(made));
                }
            } catch (const Error& error) {
                refusal = error;
            }
            if (!refusal) {
                outer.commit();
                return;
            }
            // Where the engine undid the whole transaction, it is undone in the file now.
            if (!fs::exists(journalOf(catalogue)) && readAlone(catalogue) != readAlone(pristine)) {
                ADD_FAILURE() << "The file is not as it was while the host's transaction is open.";
            }
            // The host goes on once there is room.
            try {
                variant("After");
                outer.commit();
            } catch (const Error& error) {
                later = error;
            }
            throw *refusal;
        };
        const Judge wholeOrNothing = [&](const fs::path& catalogue, const Error& refusal) {
            if (later) {
                // Undone whole: so were the change after it and the commit, and the refusal says
                // so (its words are checked here, the file by asItWas).
                std::string wrong =
                    test::asItWas(pristine, refusal.description())(catalogue, refusal);
                if (!undidTheTransaction(refusal, catalogue)) {
                    wrong += " refused as \"" + refusal.description() + "\";";
                }
                if (later->description() != refusal.description()) {
                    wrong += " then refused as \"" + later->description() + "\";";
                }
                return wrong;
            }
            // Committed whole: what went through before the refusal, and after it.
            std::string wrong;
            if (!test::refusedForWantOfRoom(refusal, catalogue, "")) {
                wrong += " refused as \"" + refusal.description() + "\";";
            }
            if (fs::exists(journalOf(catalogue))) {
                wrong += " a journal stands beside it;";
            }
            const std::string check = test::queryAlone(catalogue, "PRAGMA integrity_check");
            const std::string variants =
                test::queryAlone(catalogue,
                                 "SELECT COUNT(*) FROM Entity WHERE ent_name LIKE 'Variant %' OR "
                                 "ent_name = 'After'");
            if (check != "ok\n" || variants != std::to_string(made + 1) + "\n") {
                wrong += " read alone, it checks " + check + " and holds " + variants + " of the " +
                         std::to_string(made + 1) + " new entities;";
            }
            return wrong;
        };
        EXPECT_GT(
            refuseUntilThereIsRoom(shortage, pristine, 4 * kPage, specializeMany, wholeOrNothing),
            0);
    });
}

// A limit on the size of files below the catalogue's end: a change writes its first pages into
// the file, then cannot write its last one, and the undoing cannot write that page back either.
// The refusal says that what was to be undone could not be, and how the file is made whole: the
// catalogue opened again where it is, once the cause is gone, is as it was.
TEST_F(ShortOfRoom, ARefusalSaysSoWhenTheChangeCannotBeUndone) {
    const struct {
        std::string label;
        bool hostTransaction;
        std::string undone;
    } cases[] = {
        {"the library's own change", false,
         "the change could not be undone. The file is whole only with the journal beside it: "
         "open the catalogue again where it is once the cause is gone, which undoes the change, "
         "before copying or moving it."},
        {"a host's transaction", true,
         "the changes since the transaction began could not be undone; every later call in the "
         "transaction is refused the same way until it ends. The file is whole only with the "
         "journal beside it: end the transaction, then open the catalogue again where it is once "
         "the cause is gone, which undoes those changes, before copying or moving it."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.label);
        const fs::path catalogue = newCatalogue(each.hostTransaction ? "host.db" : "library.db");
        {
            // Rows of a table of their own fill the file's last pages.
            const auto database = Database::open(catalogue);
            database->execute("CREATE TABLE Tail (x BLOB)");
            Transaction writing(*database);
            for (int i = 0; i < 20; ++i) {
                database->execute("INSERT INTO Tail VALUES (zeroblob(1000))");
            }
            writing.commit();
        }
        const std::string before = readAlone(catalogue);
        const auto database = Database::open(catalogue);
        std::optional<Error> refusal;
        {
            const FileSizeLimit limit(fs::file_size(catalogue) - kPage);
            if (!limit.inForce()) {
                GTEST_SKIP() << "The size of the files this process writes cannot be limited here.";
            }
            // The last page's old content goes first into the journal, so the undoing, which
            // follows the journal, fails before it puts back anything.
            const auto change = [&](Transaction& writing) {
                database->execute("UPDATE Tail SET x = zeroblob(999) WHERE rowid = 20");
                database->execute("UPDATE Entity SET ent_contact = 'changed'");
                writing.commit();
            };
            refusal = errorOf([&] {
                if (each.hostTransaction) {
                    Transaction writing(*database);
                    const Error failed = errorOf([&] { change(writing); });
                    // So is every later call in it.
                    EXPECT_EQ(errorOf([&] { database->execute("SELECT 1"); }).description(),
                              failed.description());
                    throw failed;
                } else {
                    LibraryTransaction writing(*database);
                    change(writing);
                }
            });
        }
        EXPECT_EQ(refusal->description(), "Cannot change the catalogue \"" + catalogue.string() +
                                              "\": the system could not write it (" +
                                              std::strerror(EFBIG) + "), and " + each.undone);
        // Until then only the journal beside it makes it whole.
        EXPECT_TRUE(fs::exists(journalOf(catalogue)));
        EXPECT_TRUE(readAlone(catalogue) != before) << "read alone, it is as it was";
        Database::open(catalogue);
        EXPECT_FALSE(fs::exists(journalOf(catalogue)));
        EXPECT_TRUE(readAlone(catalogue) == before) << "read alone, it is not as it was";
    }
}

}  // namespace
}  // namespace kt
