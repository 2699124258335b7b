/*
 * Reports the catalogue's live-row counts as named figures, appended to arrays the caller passes
 * in. Three grouped COUNT queries, one per table, run inside a single read transaction. Each query
 * yields a TypeCounts. GetStatistics then looks up each entry of kFigures in its table's counts,
 * and a figure without a code takes that table's total.
 */
#include "server/database/catalogue_statistics.h"

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

#include "server/database/db.h"
#include "server/database/errors.h"
#include "server/database/transaction.h"

namespace kt {

namespace {

// Which grouped count a figure reads. Specialization and Relation both use codes 1 and 2, so the
// table is what tells them apart.
enum class Table { Entity, Specialization, Relation };

// A figure: live rows of the table, of one type code or (no code) all of them.
struct Figure {
    std::string_view name;
    Table table;
    std::optional<std::int32_t> code;
};

// Figures are appended in this order, and the array's size sets how many slots GetStatistics adds.
constexpr std::array<Figure, 24> kFigures{{
    {"Total Entities", Table::Entity, std::nullopt},
    {"Activities", Table::Entity, 1},
    {"Bundles", Table::Entity, 2},
    {"Ports", Table::Entity, 3},
    {"Dependencies", Table::Entity, 5},
    {"Resources", Table::Entity, 6},
    {"Exceptions", Table::Entity, 10},
    {"User Groups", Table::Entity, 9},
    {"Navigational Nodes", Table::Entity, 4},
    // Specialization links and relations count together in this total.
    {"Total relations", Table::Relation, std::nullopt},
    {"Specialization relations", Table::Specialization, 1},
    {"Bundle relations", Table::Specialization, 2},
    {"Decomposition relations", Table::Relation, 1},
    {"Connector relations", Table::Relation, 2},
    {"Automatic connector relations", Table::Relation, 3},
    {"Navigation relations", Table::Relation, 4},
    {"Has resource relations", Table::Relation, 6},
    {"Membership relations", Table::Relation, 7},
    {"Automatic decomposition relations", Table::Relation, 8},
    {"Has exception relations", Table::Relation, 9},
    {"Anticipates exception relations", Table::Relation, 10},
    {"Avoids exception relations", Table::Relation, 11},
    {"Detects exception", Table::Relation, 12},
    {"Resolves exception", Table::Relation, 13},
}};

// Live rows per type code; rows without a code count only in the total.
struct TypeCounts {
    std::map<std::int32_t, std::int32_t> byCode;
    std::int32_t total = 0;

    // A code met in no live row gives 0. For example, a catalogue with no bundles reports 0 for
    // "Bundles" rather than leaving the figure out.
    std::int32_t of(std::optional<std::int32_t> code) const {
        if (!code) {
            return total;
        }
        const auto found = byCode.find(*code);
        return found == byCode.end() ? 0 : found->second;
    }
};

// `sql` must return the type code in column 0 and that code's row count in column 1, one row per
// code, as GROUP BY gives.
TypeCounts countByType(std::string_view sql) {
    TypeCounts counts;
    for (auto rows = global_db().CreateSnapshot(sql); !rows.eof(); rows.moveNext()) {
        const std::int32_t rowsOfType = rows.field(1).asLong();
        counts.total += rowsOfType;
        if (!rows.field(0).isNull()) {
            counts.byCode[rows.field(0).asLong()] += rowsOfType;
        }
    }
    return counts;
}

}  // namespace

void GetStatistics(std::vector<std::string>& Statistic, std::vector<std::int32_t>& Values,
                   std::int32_t& Count) {
    if (Count < 0) {
        throw invalidProcedureCall();
    }
    // Count ends this many higher, so Count plus the number of figures must still fit an int32.
    if (Count > std::numeric_limits<std::int32_t>::max() - std::int32_t{kFigures.size()}) {
        throw overflowError();
    }
    // One read transaction over all three queries, so every figure comes from the same state of
    // the file.
    LibraryTransaction operation(global_db().database(), Transaction::Mode::Read);
    const TypeCounts entities = countByType(
        "SELECT ent_type, COUNT(*) FROM Entity WHERE ent_deleted = 0 GROUP BY ent_type");
    const TypeCounts links = countByType(
        "SELECT spec_type, COUNT(*) FROM Specialization WHERE spec_deleted = 0 GROUP BY "
        "spec_type");
    TypeCounts relations = countByType(
        "SELECT rel_Type, COUNT(*) FROM Relation WHERE rel_deleted = 0 GROUP BY rel_Type");
    operation.commit();
    // Only the total changes here: "Total relations" counts specialization links too, while the
    // per-code relation figures stay the Relation table's own.
    relations.total += links.total;

    // Count is the index of the last slot already filled, so figures go into slots Count+1 through
    // Count+24. For example, Count 0 gives size 25, figures land in slots 1 to 24, and Count ends
    // at 24.
    const auto size = static_cast<std::size_t>(Count) + kFigures.size() + 1;
    Statistic.resize(size);
    Values.resize(size);
    for (const Figure& figure : kFigures) {
        ++Count;
        const TypeCounts& counts = figure.table == Table::Entity           ? entities
                                   : figure.table == Table::Specialization ? links
                                                                           : relations;
        Statistic[static_cast<std::size_t>(Count)] = figure.name;
        Values[static_cast<std::size_t>(Count)] = counts.of(figure.code);
    }
}

}  // namespace kt
