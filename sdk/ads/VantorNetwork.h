#pragma once
// The second ad network's stand-in: a support check, initialisation with a game id and a test
// flag, load and show of placements with listener callbacks, and consent data. Listeners are
// components (weak handles): a listener destroyed meanwhile hears nothing. Callbacks arrive later,
// on the main thread.
#include "engine/base/Ref.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace furrow::sdk::ads {

class AdNetworks;

enum class VantorInitializationError { Unknown = 0, InternalError = 1, InvalidArgument = 2 };
enum class VantorLoadError { Unknown = 0, InitializeFailed = 1, InternalError = 2, InvalidArgument = 3, NoFill = 4, Timeout = 5 };
enum class VantorShowError { Unknown = 0, NotInitialized = 1, NotReady = 2, InvalidArgument = 3, NoConnection = 4, AlreadyShowing = 5 };
enum class VantorShowCompletionState { Skipped = 0, Completed = 1, Unknown = 2 };

const char* errorName(VantorInitializationError e);
const char* errorName(VantorLoadError e);
const char* errorName(VantorShowError e);
const char* stateName(VantorShowCompletionState s);

class VantorInitializationListener {
public:
    virtual ~VantorInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(VantorInitializationError error, const std::string& message) = 0;
};

class VantorLoadListener {
public:
    virtual ~VantorLoadListener() = default;
    virtual void OnVantorAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnVantorAdsFailedToLoad(const std::string& placementId, VantorLoadError error, const std::string& message) = 0;
};

class VantorShowListener {
public:
    virtual ~VantorShowListener() = default;
    virtual void OnVantorAdsShowFailure(const std::string& placementId, VantorShowError error, const std::string& message) = 0;
    virtual void OnVantorAdsShowStart(const std::string& placementId) = 0;
    virtual void OnVantorAdsShowClick(const std::string& placementId) = 0;
    virtual void OnVantorAdsShowComplete(const std::string& placementId, VantorShowCompletionState state) = 0;
};

// Consent data: a category and string pairs.
struct VantorMetaData {
    std::string category;
    std::vector<std::pair<std::string, std::string>> values;
    void Set(std::string key, std::string value) { values.emplace_back(std::move(key), std::move(value)); }
};

class VantorNetwork {
public:
    explicit VantorNetwork(AdNetworks& networks) : networks_(networks) {}

    bool isSupported() const;
    bool isInitialized() const { return state_ == State::Initialized; }
    // `listener` is a component that implements VantorInitializationListener (or none).
    void Initialize(const std::string& gameId, bool testMode, Handled* listener);
    // `listener`: a component implementing VantorLoadListener.
    void Load(const std::string& placementId, Handled* listener);
    // `listener`: a component implementing VantorShowListener.
    void Show(const std::string& placementId, Handled* listener);
    void SetMetaData(const VantorMetaData& data);

    const std::vector<VantorMetaData>& metaDataSent() const { return metaData_; }
    int initializeCalls() const { return initializeCalls_; }
    int loadCalls() const { return loadCalls_; }
    bool isLoaded(const std::string& placementId) const { return loaded_.contains(placementId); }

private:
    enum class State { None, Initializing, Initialized, Failed };
    void startLoad(const std::string& placementId, Ref<Handled> listener);

    AdNetworks& networks_;
    State state_ = State::None;
    bool testMode_ = false;
    int initializeCalls_ = 0, loadCalls_ = 0;
    std::vector<std::pair<std::string, Ref<Handled>>> waitingLoads_;
    std::set<std::string> loaded_;
    std::vector<VantorMetaData> metaData_;
};

}  // namespace furrow::sdk::ads
