/*
 * Builds the workshop through the same entity model the tests use. The entities come first, and
 * Plant A is made a specialization of Plant before any decomposition exists. Then each
 * decomposition is added, ports into their owners before the owners go into Plant.
 */
#include "tests/server/support/workshop.h"

#include "server/attributes/obj_relation.h"
#include "server/database/type_codes.h"
#include "server/entities/generic.h"
#include "tests/server/support/fixture_catalogue.h"

namespace kt::test {

Workshop Workshop::make() {
    FixtureCatalogue make;
    Workshop shop;
    shop.plant = make.entity("Plant", EntityType::Activity);
    shop.plantA = make.entity("Plant A", EntityType::Activity);
    make.specialize(shop.plant, shop.plantA, cache_specialization);
    shop.mixer = make.entity("Mixer");
    shop.oven = make.entity("Oven", EntityType::Activity);
    shop.feed = make.entity("Feed", EntityType::Port);
    shop.pipe = make.entity("Pipe", EntityType::Dependency);
    shop.out = make.entity("Out", EntityType::Port);
    shop.heat = make.entity("Heat", EntityType::Port);
    shop.valve = make.entity("Valve", EntityType::Port);
    // The slot numbers are the steps of the tests' paths: "12,5" is Out in Mixer's slot 12, with
    // Mixer in Plant's slot 5.
    Decompose(shop.mixer, shop.out, 12, "to out");
    Decompose(shop.oven, shop.heat, 15, "to heat");
    Decompose(shop.pipe, shop.valve, 16, "to valve");
    Decompose(shop.plant, shop.mixer, 5, "to mixer");
    Decompose(shop.plant, shop.oven, 6, "to oven");
    Decompose(shop.plant, shop.feed, 7, "to feed");
    Decompose(shop.plant, shop.pipe, 8, "to pipe");
    return shop;
}

std::shared_ptr<ObjRelation> Decompose(std::int32_t parent, std::int32_t child, std::int32_t slot,
                                       const std::string& uid) {
    // Loads both ends by key and adds the child to the parent in `slot`, passing `uid` on.
    return loadedWorker(parent).AddDecomposition(loadedWorker(child), slot, 0, uid, "");
}

}  // namespace kt::test
