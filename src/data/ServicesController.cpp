/*
 * Creates the plain and the secured store together on first access, both with the same JSON
 * service, and saves them as a pair.
 */
#include "data/ServicesController.h"

#include "data/JsonModule.h"
#include "data/PrefsModule.h"
#include "data/SecurePrefsModule.h"

namespace Kelvo {

ServicesController::ServicesController() = default;
ServicesController::~ServicesController() = default;
// Copies the base part alone; the stores stay with the original, and the copy builds its own when
// first asked.
ServicesController::ServicesController(const ServicesController& other) : _BaseBehaviour(other) {}

void ServicesController::LocateController() { Controllers::Add<ServicesController>(this); }

void ServicesController::Bind() {
    if (m_DataNormal) return;
    m_DataNormal = std::make_unique<PrefsModule>(Json());
    m_DataSecure = std::make_unique<SecurePrefsModule>(Json());
}

const IJsonService& ServicesController::Json() { return JsonModule::Default(); }

IDataService& ServicesController::DataNormal() {
    Bind();
    return *m_DataNormal;
}

IDataService& ServicesController::DataSecure() {
    Bind();
    return *m_DataSecure;
}

void ServicesController::SaveData() {
    DataNormal().Save();
    DataSecure().Save();
}

} // namespace Kelvo
