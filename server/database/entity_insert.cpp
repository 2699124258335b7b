#include "server/database/entity_insert.h"

#include "server/database/database.h"

namespace kt {

std::int32_t insertEntity(Database& database, const NewEntity& entity) {
    // A generated PIF ID ends with the key, which the statement takes as it runs.
    return database.insertUnderNewKey(
        "INSERT INTO Entity (ent_id, ent_name, ent_contact, ent_is_bundle, ent_last_modified, "
        "ent_deleted, ent_type, ent_unique_id, ent_acl, ent_cache_spec_count, "
        "ent_cache_bundle_count, ent_cache_decomp_count) "
        "VALUES (kt_new_key((SELECT MAX(ent_id) FROM Entity)), ?, ?, ?, ?, 0, ?, "
        "coalesce(?, ? || kt_new_key((SELECT MAX(ent_id) FROM Entity))), ?, ?, ?, ?)",
        entity.name, entity.contact, entity.isBundle, entity.stamp.lastModified(), entity.type,
        entity.pifId, entity.stamp.pifIdPrefix(), entity.acl, entity.specCount, entity.bundleCount,
        entity.decompCount);
}

}  // namespace kt
