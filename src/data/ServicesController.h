#pragma once
// The service locator: the one place the game's code gets its stores and JSON
// from. For now it binds the JSON service and the two local stores and saves them;
// the advertising, analytics and consent services and the services' own record
// join it later.
#include "core/IController.h"
#include "core/_BaseBehaviour.h"

#include <memory>

namespace Kelvo {

class IDataService;
class IJsonService;

class ServicesController : public _BaseBehaviour, public IController {
public:
    ServicesController();
    ~ServicesController() override;
    /// A copy binds its own services on first use.
    ServicesController(const ServicesController& other);

    void LocateController() override;

    /// Bound on first use and kept for the life of the controller.
    const IJsonService& Json();
    /// The plain store.
    IDataService& DataNormal();
    /// The secured store.
    IDataService& DataSecure();

    /// Flushes the plain store, then the secured one.
    void SaveData();

private:
    void Bind();

    std::unique_ptr<IDataService> m_DataNormal;
    std::unique_ptr<IDataService> m_DataSecure;
};

} // namespace Kelvo
