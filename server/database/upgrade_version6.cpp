// Converts an activity catalogue of the oldest schema into the typed-entity schema: tables and
// columns renamed and added, old markers turned into typed relations, entities sorted into
// their types, the fixed roots created and every activity given its default bundle.

#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "server/database/database.h"
#include "server/database/errors.h"
#include "server/database/field.h"
#include "server/database/fixed_entities.h"
#include "server/database/key_allocation.h"
#include "server/database/legacy_schema.h"
#include "server/database/new_notes.h"
#include "server/database/type_codes.h"
#include "server/database/upgrade_log.h"
#include "server/database/upgrade_steps.h"
#include "server/database/upgrade_support.h"

namespace kt {

namespace {

using upgrade::addCurrentColumn;

// The last code of each type table that the conversion writes; later steps add the rest.
constexpr std::int16_t kLastVersion6EntityType = 9;
constexpr std::int16_t kLastVersion6RelationType = 8;

// The five columns that addColumns gives the renamed Relation table; convertDecompositions fills
// them for the old rows and the inserts below write them for new ones.
constexpr std::array<std::string_view, 5> kAddedRelationColumns{
    "rel_Type", "rel_name", "rel_inherit_from_parent", "rel_context_ent_id", "rel_suppressed"};
// The five columns that addColumns gives the renamed Attributes table; convertAttributes fills
// them for every old row.
constexpr std::array<std::string_view, 5> kAddedAttributeColumns{
    "atri_default_value", "atri_entity_value_id", "atri_OLE_id", "atri_inherit_from_parent",
    "atri_inherit_behavior"};

// Old attribute whose value was the four notes fields; it becomes "Notes".
constexpr std::string_view kActivityDisplay = "Activity Display";
constexpr std::string_view kNotes = "Notes";
constexpr std::string_view kDoclinks = "doclinks";
// A doclinks value that is exactly "-1" names no target. It is also where a well-formed list ends:
// in "12!0abcdef-1" one target is consumed and the remainder is "-1".
constexpr std::string_view kNoLinks = "-1";
// In a doclinks value each target is followed by "!", a flag character and six more
// characters before the next target.
constexpr std::size_t kDoclinkTailLength = 7;

// The old root activity; it becomes "Activity Root".
constexpr std::int32_t kOldRootKey = 0;

// The step is due only while no "Entity" table exists. The rename in this conversion creates that
// table, so the step is not run again on a converted catalogue.
bool due(Database& database) {
    return !schema::hasTable(database, "Entity");
}

// Accepts only text that is wholly a 32-bit integer. "12" gives 12 and "-3" gives -3, while "12a",
// "", "+5" and values out of range give nothing.
std::optional<std::int32_t> wholeNumber(std::string_view text) {
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return number;
}

// Holds the upgrade context (its log and time stamp) and the database for one conversion; run
// calls the private steps in an order that each later step relies on.
class Conversion {
public:
    explicit Conversion(UpgradeContext& context) : context_(context), database_(context.database) {}

    void run() {
        context_.log.writePlain("Upgrading to Version 6...");
        dropDependencyTables();
        renameTablesAndColumns();
        addColumns();
        // The type tables must exist before writeTypeNames fills them.
        createTypeTables();
        // The lookups of the rest of the conversion want their indexes on a large catalogue.
        upgrade::ensureLookupIndexes(database_);
        writeTypeNames();
        // The relation and attribute conversions still see the old entity types, because
        // sortEntityTypes runs only after the delete below.
        convertDecompositions();
        convertAttributes();
        convertDoclinks();
        // This delete must come before sortEntityTypes. Codes 4 and 6 are the new codes the sort
        // gives to old types 9 and 3, so deleting afterwards would remove the converted entities
        // too.
        database_.execute("DELETE FROM Entity WHERE ent_type IN (4, 5, 6, 7, 8, 10, 11, 12, 14)");
        sortEntityTypes();
        // Tessary Root is a Thing; its key becomes the parent of every kind root in linkKindRoots.
        const std::int32_t tessaryRoot = insertRoot(kTessaryRoot, EntityType::Thing);
        // Renaming the adopted children first lets insertOtherKindRoots find them by name instead
        // of creating duplicates.
        adoptOldRootChildren();
        insertOtherKindRoots();
        linkKindRoots(tessaryRoot);
        dropActivityOnlyAttributes();
        // Bundles are added only after sortEntityTypes, because they pick activities by the new
        // type code 1.
        addDefaultBundles();
        // Rows left without a class get -1, the same class that addAttribute writes.
        database_.execute("UPDATE Attributes SET atri_class = -1 WHERE atri_class IS NULL");
    }

private:
    // Only tables that are present are dropped, so a catalogue that lacks some of them still
    // converts.
    void dropDependencyTables() {
        for (const std::string_view table : legacyDependencyTables()) {
            if (schema::hasTable(database_, table)) {
                schema::dropTable(database_, table);
            }
        }
    }

    // Each table is renamed before its columns, so the columns are looked up under the new table
    // name. A column found under its old name is renamed. One already under its new name is left
    // alone. One with neither name is added in its current form.
    void renameTablesAndColumns() {
        for (const TableRename& table : legacyTableRenames()) {
            if (table.from != table.to) {
                schema::renameTable(database_, table.from, table.to);
            }
            for (const ColumnRename& column : table.columns) {
                if (column.from == column.to) {
                    continue;
                }
                if (schema::hasColumn(database_, table.to, column.from)) {
                    schema::renameColumn(database_, table.to, column.from, column.to);
                } else if (!schema::hasColumn(database_, table.to, column.to)) {
                    addCurrentColumn(database_, table.to, column.to);
                }
            }
        }
    }

    void addColumns() {
        for (const auto column : kAddedRelationColumns) {
            addCurrentColumn(database_, "Relation", column);
        }
        for (const auto column : kAddedAttributeColumns) {
            addCurrentColumn(database_, "Attributes", column);
        }
    }

    void createTypeTables() {
        upgrade::createCurrentTable(database_, "Entity_Types");
        upgrade::createCurrentTable(database_, "Relation_Types");
    }

    // Only codes up to the version 6 limits are written; later steps insert the rest.
    void writeTypeNames() {
        for (const TypeName& type : entityTypeNames()) {
            if (type.code <= kLastVersion6EntityType) {
                database_.execute(
                    "INSERT INTO Entity_Types (ent_type_id, ent_type_name) VALUES (?, ?)",
                    std::to_string(type.code), type.name);
            }
        }
        for (const TypeName& type : relationTypeNames()) {
            if (type.code <= kLastVersion6RelationType) {
                database_.execute(
                    "INSERT INTO Relation_Types (rel_type_id, rel_type_name) VALUES (?, ?)",
                    std::to_string(type.code), type.name);
            }
        }
    }

    // Every old row is a decomposition drawn in its parent.
    void convertDecompositions() {
        // Every old row becomes type 1, drawn in its start entity. Its name is built from its
        // ends: start 12 and end 34 give "12 deco 34", and a null start gives " deco 34".
        database_.execute(
            "UPDATE Relation SET rel_Type = 1, "
            "rel_name = ifnull(rel_start_ent_id, '') || ' deco ' || ifnull(rel_end_ent_id, ''), "
            "rel_inherit_from_parent = 0, rel_context_ent_id = rel_start_ent_id, "
            "rel_suppressed = 1");
    }

    void convertAttributes() {
        // The default value takes a copy of the current value. The IN test sets rel inheritance
        // from the parent to 1 for the listed names and to 0 for all others.
        database_.execute(
            "UPDATE Attributes SET atri_default_value = atri_value, atri_entity_value_id = -1, "
            "atri_OLE_id = -1, atri_inherit_behavior = 2, atri_inherit_from_parent = "
            "(atri_name IN ('Actors', 'Skills Required', 'Location', 'Resources Required', "
            "'Evaluation Criteria', 'DecisionSentence', 'DecisionSentenceValue'))");
        // Each "Activity Display" row is renamed "Notes". Its four notes fields are joined with
        // "!", so fields a, b, c and d give "a!b!c!d".
        auto rows = database_.snapshot(
            "SELECT atri_id, atri_value FROM Attributes WHERE atri_name = ?", kActivityDisplay);
        for (; !rows.eof(); rows.moveNext()) {
            // The original value is the fallback; a null value stays null but is still renamed.
            Value value = rows["atri_value"].value();
            if (!rows["atri_value"].isNull()) {
                std::string parts[4];
                try {
                    GetNewNotes(rows["atri_value"].asText(), parts[0], parts[1], parts[2],
                                parts[3]);
                    value = parts[0] + "!" + parts[1] + "!" + parts[2] + "!" + parts[3];
                } catch (const Error&) {
                    // A value without its four fields is kept as it stands.
                }
            }
            database_.execute(
                "UPDATE Attributes SET atri_value = ?, atri_name = ? WHERE atri_id = ?", value,
                kNotes, rows["atri_id"].value());
        }
    }

    // Each "doclinks" value lists navigation targets; those flagged "0" become navigation
    // relations. The attributes themselves go.
    void convertDoclinks() {
        // One key is read and then counted up locally, so the navigation relations get consecutive
        // keys. Each relation also names itself as its rel_inherit_from_rel_id.
        std::int32_t key = NextKey(database_, KeyColumn::Relation);
        auto rows = database_.snapshot(
            "SELECT atri_value, atri_ent_ref FROM Attributes WHERE atri_name = ? ORDER BY atri_id",
            kDoclinks);
        for (; !rows.eof(); rows.moveNext()) {
            if (rows["atri_value"].isNull()) {
                continue;
            }
            const Value owner = rows["atri_ent_ref"].value();
            // A null owner gives an empty name prefix, for example " nav 12" instead of "5 nav
            // 12".
            const std::string ownerText =
                rows["atri_ent_ref"].isNull() ? std::string() : rows["atri_ent_ref"].asText();
            std::string rest = rows["atri_value"].asText();
            // Trace of "12!0abcdef-1": the target is "12", the flag is '0', seven characters are
            // dropped and "-1" remains, which ends the loop.
            while (rest != kNoLinks) {
                const auto bang = rest.find('!');
                if (bang == std::string::npos) {
                    break;  // the rest of a damaged value names no further target
                }
                const std::string target = rest.substr(0, bang);
                rest = rest.substr(bang + 1);
                // The flag is the first character after "!". If the remainder is seven characters
                // or fewer it becomes empty, and the next pass finds no "!" and stops.
                const char flag = rest.empty() ? '\0' : rest.front();
                rest = rest.size() > kDoclinkTailLength ? rest.substr(kDoclinkTailLength) : "";
                const auto targetKey = wholeNumber(target);
                // A target is consumed whether or not it qualifies. Only a whole-number target
                // flagged '0' becomes a relation.
                if (flag == '0' && targetKey) {
                    database_.execute(
                        "INSERT INTO Relation (rel_id, rel_contact, rel_start_ent_id, "
                        "rel_end_ent_id, rel_inherit, rel_inherit_from_rel_id, rel_deleted, "
                        "rel_inherit_by_copy, rel_Type, rel_name) "
                        "VALUES (?, ?, ?, ?, 0, ?, 0, 0, ?, ?)",
                        key, kDoclinksContact, owner, *targetKey, key, RelationType::Navigation,
                        ownerText + " nav " + target);
                    ++key;
                }
            }
        }
        // Every doclinks attribute is removed, including null and damaged ones.
        database_.execute("DELETE FROM Attributes WHERE atri_name = ?", kDoclinks);
    }

    void sortEntityTypes() {
        // The bundle flag is tested first, so a bundle becomes type 2 whatever its old code was.
        // Old codes 0, 3 and 9 become 1, 6 and 4, and all other codes are kept.
        database_.execute(
            "UPDATE Entity SET ent_type = CASE WHEN ent_is_bundle THEN 2 "
            "WHEN ent_type = 0 THEN 1 WHEN ent_type = 3 THEN 6 WHEN ent_type = 9 THEN 4 "
            "ELSE ent_type END");
    }

    // The root gets the next entity key, a unique id derived from that key, ACL 0, and the upgrade
    // contact and time stamp. Its key is returned.
    std::int32_t insertRoot(std::string_view name, EntityType type) {
        const std::int32_t key = NextKey(database_, KeyColumn::Entity);
        database_.execute(
            "INSERT INTO Entity (ent_id, ent_name, ent_contact, ent_is_bundle, ent_last_modified, "
            "ent_deleted, ent_type, ent_unique_id, ent_acl) VALUES (?, ?, ?, 0, ?, 0, ?, ?, 0)",
            key, name, kAutoUpgradeContact, context_.stamp.lastModified(), type,
            context_.stamp.pifId(key));
        return key;
    }

    // The old root held the resource and navigational node roots; they move below
    // "Tessary Root" with the other kind roots.
    void adoptOldRootChildren() {
        // The LEFT JOIN keeps links whose child row is missing; such links show a null type and
        // are skipped below.
        auto links = database_.snapshot(
            "SELECT spec_id, spec_child_ent_id, ent_type FROM Specialization LEFT JOIN Entity "
            "ON ent_id = spec_child_ent_id WHERE spec_parent_ent_id = ? AND spec_deleted = 0 "
            "ORDER BY spec_id",
            kOldRootKey);
        for (; !links.eof(); links.moveNext()) {
            if (links["ent_type"].isNull()) {
                continue;
            }
            const auto type = static_cast<EntityType>(links["ent_type"].asInteger());
            if (type != EntityType::Resource && type != EntityType::NavigationalNode) {
                continue;
            }
            // The child takes its kind root's name and is unlinked from the old root;
            // linkKindRoots later places it under Tessary Root.
            database_.execute("UPDATE Entity SET ent_name = ? WHERE ent_id = ?", nameOfRoot(type),
                              links["spec_child_ent_id"].value());
            database_.execute("UPDATE Specialization SET spec_deleted = 1 WHERE spec_id = ?",
                              links["spec_id"].value());
        }
        // The old root, key 0, keeps its key and becomes the activity kind root.
        database_.execute("UPDATE Entity SET ent_name = ? WHERE ent_id = ?",
                          nameOfRoot(EntityType::Activity), kOldRootKey);
    }

    // Gives an empty name for a type that has no entry in kindRoots.
    static std::string_view nameOfRoot(EntityType type) {
        for (const KindRoot& root : kindRoots()) {
            if (root.type == type) {
                return root.name;
            }
        }
        return {};
    }

    // Every other kind root, with the fixed attributes and managed-by markers. A catalogue
    // whose old root held no resource or navigational node root gets new ones, so that
    // every kind has its root.
    void insertOtherKindRoots() {
        // Inserts only the roots whose name is not yet present. The renamed old root and the
        // adopted children are therefore kept, not duplicated.
        for (const KindRoot& root : kindRoots()) {
            if (!upgrade::keyOfName(database_, root.name)) {
                insertRoot(root.name, root.type);
            }
        }
        const std::int32_t port =
            upgrade::requireKeyOfName(database_, nameOfRoot(EntityType::Port));
        addAttribute(port, "PortType", "Undeclared");
        addAttribute(port, "DecSentenceValue", "Null");
        const std::int32_t attributeType =
            upgrade::requireKeyOfName(database_, nameOfRoot(EntityType::AttributeType));
        addAttribute(attributeType, "Values", "Null");
        addAttribute(attributeType, "DefaultValue", "Null");
        addAttribute(upgrade::requireKeyOfName(database_, nameOfRoot(EntityType::UserGroup)),
                     "Password", "Null");

        const std::int32_t dependency =
            upgrade::requireKeyOfName(database_, nameOfRoot(EntityType::Dependency));
        addMarker(port, RelationType::IsManagedBy, " is managed by 0");
        addMarker(dependency, RelationType::IsManagedBy, " is managed by 0");
        addMarker(dependency, RelationType::HasResource, " has resource 0");
    }

    void addAttribute(std::int32_t owner, std::string_view name, std::string_view value) {
        // Each attribute takes a fresh key and names itself as its inherit source. Its default
        // value equals its value; it inherits from its parent with behaviour 2 and class -1.
        const std::int32_t key = NextKey(database_, KeyColumn::Attribute);
        database_.execute(
            "INSERT INTO Attributes (atri_id, atri_name, atri_inherit, atri_data_type, "
            "atri_value, atri_ent_ref, atri_inherit_from_atri_id, atri_default_value, "
            "atri_entity_value_id, atri_OLE_id, atri_class, atri_deleted, "
            "atri_inherit_from_parent, atri_inherit_behavior) "
            "VALUES (?, ?, 0, 'String', ?, ?, ?, ?, -1, -1, -1, 0, 1, 2)",
            key, name, value, owner, key, value);
    }

    // A relation from a kind root to the old root, which stands for "not yet managed". Like
    // every converted relation it is drawn in its start entity: a relation without a context
    // cannot be read.
    void addMarker(std::int32_t start, RelationType type, std::string_view phrase) {
        // Parameters ?1 and ?3 are used twice: the relation inherits from itself and is drawn in
        // its start entity. Start 17 with " is managed by 0" gives the name "17 is managed by 0".
        const std::int32_t key = NextKey(database_, KeyColumn::Relation);
        database_.execute(
            "INSERT INTO Relation (rel_id, rel_contact, rel_start_ent_id, rel_end_ent_id, "
            "rel_inherit, rel_inherit_from_rel_id, rel_deleted, rel_inherit_by_copy, rel_Type, "
            "rel_name, rel_context_ent_id) VALUES (?1, ?2, ?3, ?4, 0, ?1, 0, 0, ?5, ?6, ?3)",
            key, kDoclinksContact, start, kOldRootKey, type,
            std::to_string(start) + std::string(phrase));
    }

    // Every kind root gets a fresh specialization link under Tessary Root. This includes the
    // adopted children that adoptOldRootChildren unlinked from the old root.
    void linkKindRoots(std::int32_t tessaryRoot) {
        for (const KindRoot& root : kindRoots()) {
            link(tessaryRoot, upgrade::requireKeyOfName(database_, root.name));
        }
    }

    void link(std::int32_t parent, std::int32_t child) {
        database_.execute(
            "INSERT INTO Specialization (spec_id, spec_parent_ent_id, spec_child_ent_id, "
            "spec_deleted) VALUES (?, ?, ?, 0)",
            NextKey(database_, KeyColumn::Specialization), parent, child);
    }

    // The type codes here are the new ones set by sortEntityTypes, so bundles (2) lose these
    // attributes too.
    void dropActivityOnlyAttributes() {
        database_.execute(
            "DELETE FROM Attributes WHERE atri_name IN ('Skills Required', 'Actors', "
            "'Evaluation Criteria', 'Resources Required', 'Location', 'Workflow_Animation') "
            "AND atri_ent_ref IN (SELECT ent_id FROM Entity WHERE ent_type IN (6, 4, 2))");
    }

    // Each activity gets a bundle "Default <name>" that takes over its activity children. The
    // activities are numbered in key order; activity n gets bundle key firstBundle + n - 1.
    void addDefaultBundles() {
        // ?1 is firstBundle in all three statements, so only entities that existed before this
        // method are numbered. For activities 3, 7 and 10, n is 1, 2 and 3, and with firstBundle
        // 50 their bundles get keys 50, 51 and 52.
        constexpr std::string_view kActivities =
            "WITH activity(key, n) AS (SELECT ent_id, row_number() OVER (ORDER BY ent_id) FROM "
            "Entity WHERE ent_type = 1 AND ent_id < ?1) ";
        const std::int32_t firstBundle = NextKey(database_, KeyColumn::Entity);
        // Read before any insert. With firstLink 80, activity 3 gets link 80 to bundle 50,
        // activity 7 gets link 81, and so on; each bundle's unique id is the prefix followed by
        // its key.
        const std::int32_t firstLink = NextKey(database_, KeyColumn::Specialization);
        database_.execute(
            "INSERT INTO Entity (ent_id, ent_name, ent_contact, ent_is_bundle, "
            "ent_last_modified, ent_deleted, ent_type, ent_unique_id) " +
                std::string(kActivities) +
                "SELECT ?1 - 1 + n, ?2 || ifnull(ent_name, ''), ?3, 1, ?4, 0, 2, "
                "?5 || (?1 - 1 + n) FROM activity JOIN Entity ON ent_id = key",
            firstBundle, kDefaultBundlePrefix, kAutoUpgradeContact, context_.stamp.lastModified(),
            context_.stamp.pifIdPrefix());
        database_.execute(
            "INSERT INTO Specialization (spec_id, spec_parent_ent_id, spec_child_ent_id, "
            "spec_deleted) " +
                std::string(kActivities) + "SELECT ?2 - 1 + n, key, ?1 - 1 + n, 0 FROM activity",
            firstBundle, firstLink);
        // The activity children move from their parent activity to its bundle.
        const std::int32_t firstMove = NextKey(database_, KeyColumn::Specialization);
        // Only old links (spec_id below firstLink) from an activity to an activity child are
        // copied, numbered in spec_id order. Old link 12 from activity 3 to child 7 becomes link
        // firstMove from bundle 50 to 7.
        database_.execute(
            "INSERT INTO Specialization (spec_id, spec_parent_ent_id, spec_child_ent_id, "
            "spec_deleted) " +
                std::string(kActivities) +
                "SELECT ?2 - 1 + row_number() OVER (ORDER BY spec_id), ?1 - 1 + n, "
                "spec_child_ent_id, 0 FROM Specialization JOIN activity ON key = "
                "spec_parent_ent_id JOIN Entity AS child ON child.ent_id = spec_child_ent_id "
                "WHERE spec_deleted = 0 AND spec_id < ?3 AND child.ent_type = 1",
            firstBundle, firstMove, firstLink);
        // Deletes the old activity-to-activity links copied above. The new activity-to-bundle
        // links have keys from firstLink up, so they are kept.
        database_.execute(
            "UPDATE Specialization SET spec_deleted = 1 WHERE spec_id < ?1 AND spec_deleted = 0 "
            "AND EXISTS (SELECT 1 FROM Entity WHERE ent_id = spec_parent_ent_id AND ent_type = 1 "
            "AND ent_id < ?2) AND EXISTS (SELECT 1 FROM Entity WHERE ent_id = spec_child_ent_id "
            "AND ent_type = 1 AND ent_id < ?2)",
            firstLink, firstBundle);
    }

    UpgradeContext& context_;
    // Refers to context.database; both references must outlive the conversion.
    Database& database_;
};

void run(UpgradeContext& context) {
    Conversion(context).run();
}

}  // namespace

namespace upgrade {
// Registers the step under its name, with due deciding whether run is called.
const UpgradeStep Version6_Upgrade{"Version6_Upgrade", due, run};
}  // namespace upgrade

}  // namespace kt
