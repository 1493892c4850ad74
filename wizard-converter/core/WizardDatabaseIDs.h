#pragma once
#include <string>

// The ids the building description database hands out for the names of the
// wizard components and properties, looked up once per process. A member is
// named after its component (ShellWiz) or component and property
// (ShellWiz_NamePrefix); element k of an array property has the id + k. An id
// below 1 was not found.
struct WizardDatabaseIDRecord {
#define WIZ_COMPONENT(component) int component = 0;
#define WIZ_PROPERTY(component, member, name)
#include "wizard-converter/core/WizardCatalog.inc"
#undef WIZ_COMPONENT
#undef WIZ_PROPERTY
#define WIZ_COMPONENT(component)
#define WIZ_PROPERTY(component, member, name) int component##_##member = 0;
#include "wizard-converter/core/WizardCatalog.inc"
#undef WIZ_COMPONENT
#undef WIZ_PROPERTY
};

constexpr int kWizardComponentCount = 29;
constexpr int kWizardPropertyCount = 1493;
static_assert(sizeof(WizardDatabaseIDRecord) == (kWizardComponentCount + kWizardPropertyCount) * sizeof(int));

// Written only by LoadNorvikDatabaseIDs.
extern WizardDatabaseIDRecord WizardDatabaseIDs;
// The result of the last load; 0 until a load found every name.
extern int WizardDatabaseIDsLoaded;

// Looks up every component, then the properties of each component found. 1
// when every name was found; else 0 with message naming what is missing.
int LoadNorvikDatabaseIDs(std::string& message);
// The id of one property (below 1 when missing, then appended to
// missingProperties as "component id:name").
int GetWizardPropertyID(std::string& missingProperties, const char* propertyName, int componentId);
// Loads the catalog while the loaded flag is 0 and keeps the result in the
// flag: a failed load is tried again by the next call. The flag; message set
// when a load failed.
int EnsureNorvikDatabaseIDs(std::string& message);
