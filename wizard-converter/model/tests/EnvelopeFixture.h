#pragma once
#include "wizard-converter/core/tests/WizardBuildingFixture.h"

// The envelope's tests load their buildings as the core's do.
using EnvelopeBuilding = WizardBuilding;
