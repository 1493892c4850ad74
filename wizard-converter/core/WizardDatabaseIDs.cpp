/*
 * Fills one process-wide record of int ids by asking the database for each name in a catalog
 * include. The catalog is expanded into two tables that pair a name with a pointer to the record
 * member receiving its id, so a load is two loops. Components must come first, because a property
 * is looked up under the component id the first loop has just stored. Missing names are gathered
 * into one message, and a flag keeps a successful load from being repeated.
 */
#include "wizard-converter/core/WizardDatabaseIDs.h"

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"

WizardDatabaseIDRecord WizardDatabaseIDs;
int WizardDatabaseIDsLoaded = 0;

namespace {

using Member = int WizardDatabaseIDRecord::*;

struct ComponentEntry {
    Member id;
    const char* name;
};

struct PropertyEntry {
    Member component;
    Member id;
    const char* name;
};

const ComponentEntry kComponents[] = {
#define WIZ_COMPONENT(component) {&WizardDatabaseIDRecord::component, #component},
#define WIZ_PROPERTY(component, member, name)
#include "wizard-converter/core/WizardCatalog.inc"
#undef WIZ_COMPONENT
#undef WIZ_PROPERTY
};

// The member name is pasted together from component and property, so a catalog row without a
// matching record member does not compile.
const PropertyEntry kProperties[] = {
#define WIZ_COMPONENT(component)
#define WIZ_PROPERTY(component, member, name) \
    {&WizardDatabaseIDRecord::component, &WizardDatabaseIDRecord::component##_##member, name},
#include "wizard-converter/core/WizardCatalog.inc"
#undef WIZ_COMPONENT
#undef WIZ_PROPERTY
};

// A catalog row added without raising the count in the header stops the build here.
static_assert(std::size(kComponents) == kWizardComponentCount);
static_assert(std::size(kProperties) == kWizardPropertyCount);

void AppendListed(std::string& list, const std::string& item) {
    if (!list.empty()) list += ", ";
    list += item;
}

}  // namespace

int GetWizardPropertyID(std::string& missingProperties, const char* propertyName, int componentId) {
    int id = static_cast<int>(Nvx_GetDatabaseID(propertyName, componentId, 0, 0));
    // A property Height missing under component 12 is listed as 12:Height.
    if (id < 1) AppendListed(missingProperties, plat::Format("%d:%s", componentId, propertyName));
    return id;
}

int LoadNorvikDatabaseIDs(std::string& message) {
    std::string missingComponents;
    std::string missingProperties;
    for (const ComponentEntry& component : kComponents) {
        int id = static_cast<int>(Nvx_GetDBComponentID(component.name));
        // Stored even when below 1, since the property loop reads it back to decide whether to
        // look any further.
        WizardDatabaseIDs.*component.id = id;
        if (id < 1) AppendListed(missingComponents, component.name);
    }
    // Properties of a component that was not found keep their ids and are
    // not listed: the component's entry names them all.
    for (const PropertyEntry& property : kProperties) {
        int componentId = WizardDatabaseIDs.*property.component;
        if (componentId >= 1)
            WizardDatabaseIDs.*property.id = GetWizardPropertyID(missingProperties, property.name, componentId);
    }
    // A complete load returns before message is touched, so the caller's text stays as it was.
    if (missingComponents.empty() && missingProperties.empty()) return 1;
    if (missingProperties.empty())
        message = plat::Format("Error loading the following Norvik IDs:\n   Component: %s\n", missingComponents.c_str());
    else if (missingComponents.empty())
        message = plat::Format("Error loading the following Norvik IDs:\n   Property: %s\n", missingProperties.c_str());
    else
        message = plat::Format("Error loading the following Norvik IDs:\n   Component: %s\n   Property: %s\n",
                               missingComponents.c_str(), missingProperties.c_str());
    return 0;
}

int EnsureNorvikDatabaseIDs(std::string& message) {
    if (WizardDatabaseIDsLoaded == 0) WizardDatabaseIDsLoaded = LoadNorvikDatabaseIDs(message);
    return WizardDatabaseIDsLoaded;
}
