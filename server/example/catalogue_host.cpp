// A host of the catalogue library, whose code the catalogue hosts' guide shows: it makes a new
// catalogue at the path it is given, opens it, adds two specializations in a transaction of its
// own, searches the catalogue and prints what it finds.
// Usage: catalogue_host NEW_CATALOGUE_FILE

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "server/catalogue/ktdb.h"
#include "server/database/catalogue_creator.h"
#include "server/database/db.h"
#include "server/database/errors.h"
#include "server/database/transaction.h"

namespace {

// Two specializations of `part`, made together or not at all.
void addVariants(kt::Entity& part) {
    kt::Transaction outer(kt::global_db().database());
    part.AddNewSpecialization("Variant A", "author");
    part.AddNewSpecialization("Variant B", "author");
    outer.commit();
}

// The things whose name begins with "variant", in any case; then the owners of a PortType
// attribute that holds "Consumer", by name and public ID, and what each specializes.
void printSearches(kt::KTDB& catalogue) {
    auto variants = catalogue.RunQuery("ent_name LIKE 'variant %' AND ent_type = 0",
                                       /*SearchAttributes=*/false);
    for (std::int16_t i = 1; i <= variants->Count(); ++i) {
        std::cout << "Variant: " << variants->GetItemByIndex(i)->Name() << "\n";
    }

    std::vector<std::string> names;
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> acls;
    catalogue.RunNamesQuery("atri_name = 'PortType' AND atri_value = 'Consumer'", names, ids, acls,
                            /*SearchAttributes=*/true, /*SortByName=*/true,
                            /*IncludeNotes=*/false);
    for (std::size_t i = 1; i < names.size(); ++i) {
        auto port = catalogue.GetEntity(ids[i]);
        std::cout << "Consumer port: " << names[i] << " (" << ids[i] << "), a specialization of "
                  << port->GetGeneralizations()->GetItemByIndex(1)->Name() << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: catalogue_host NEW_CATALOGUE_FILE\n";
        return 2;
    }
    const std::string path = argv[1];
    try {
        kt::CreateCatalogue(path);
        kt::KTDB catalogue;
        catalogue.OpenDB(path);
        auto parts = catalogue.GetEntitiesByName("Default Parent Thing");
        addVariants(*parts->GetItemByIndex(1));
        printSearches(catalogue);
        catalogue.CloseDB();
    } catch (const kt::Error& error) {
        std::cerr << "Error " << error.number() << " (" << error.source()
                  << "): " << error.description() << "\n";
        return 1;
    }
    return 0;
}
