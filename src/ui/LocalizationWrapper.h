#pragma once
// The door lives in core, so every room that shows words (the consent panel too) reaches it.
#include "core/LocalizationWrapper.h"
