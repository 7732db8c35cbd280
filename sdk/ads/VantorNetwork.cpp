/*
 * Simulates the second ad network, which answers through the listener given with each call instead
 * of through events on an ad object. Initialize settles the state in a posted event, and loads
 * requested meanwhile wait for it. A filled load enters its placement in loaded_, which Show
 * requires and removes once the cover has opened. Posted lambdas hold the listener in a Ref and
 * cast it to the needed interface on delivery, so a listener of another kind hears nothing.
 */
#include "sdk/ads/VantorNetwork.h"

#include "engine/log/Log.h"
#include "sdk/ads/AdNetworks.h"
#include "sdk/ads/PrimaryNetwork.h"

namespace furrow::sdk::ads {

// As in the name functions below, an unlisted value gives "UNKNOWN", so the result is never null;
// it is a literal that nobody has to free.
const char* errorName(VantorInitializationError e) {
    switch (e) {
        case VantorInitializationError::InternalError: return "INTERNAL_ERROR";
        case VantorInitializationError::InvalidArgument: return "INVALID_ARGUMENT";
        default: return "UNKNOWN";
    }
}

const char* errorName(VantorLoadError e) {
    switch (e) {
        case VantorLoadError::InitializeFailed: return "INITIALIZE_FAILED";
        case VantorLoadError::InternalError: return "INTERNAL_ERROR";
        case VantorLoadError::InvalidArgument: return "INVALID_ARGUMENT";
        case VantorLoadError::NoFill: return "NO_FILL";
        case VantorLoadError::Timeout: return "TIMEOUT";
        default: return "UNKNOWN";
    }
}

const char* errorName(VantorShowError e) {
    switch (e) {
        case VantorShowError::NotInitialized: return "NOT_INITIALIZED";
        case VantorShowError::NotReady: return "NOT_READY";
        case VantorShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case VantorShowError::NoConnection: return "NO_CONNECTION";
        case VantorShowError::AlreadyShowing: return "ALREADY_SHOWING";
        default: return "UNKNOWN";
    }
}

const char* stateName(VantorShowCompletionState s) {
    switch (s) {
        case VantorShowCompletionState::Skipped: return "SKIPPED";
        case VantorShowCompletionState::Completed: return "COMPLETED";
        default: return "UNKNOWN";
    }
}

namespace {
// Gives null both for an empty reference and for an object that does not implement L, so callers
// must test the result.
template <class L>
L* listenerOf(const Ref<Handled>& ref) {
    return dynamic_cast<L*>(ref.get());
}
}  // namespace

bool VantorNetwork::isSupported() const { return networks_.settings().vantorSupported; }

void VantorNetwork::Initialize(const std::string& gameId, bool testMode, Handled* listener) {
    ++initializeCalls_;
    // A call during or after a successful initialisation is only counted. After a failure the
    // state is Failed, so a new call tries again.
    if (state_ == State::Initializing || state_ == State::Initialized) return;
    state_ = State::Initializing;
    testMode_ = testMode;
    Ref<Handled> who(listener);
    // Decided at the time of the call; a change of settings before the event runs does not alter
    // the answer.
    const bool ok = !trimmedId(gameId).empty() && isSupported();
    networks_.post(networks_.settings().vantor.initSeconds, [this, who, ok] {
        // Set before the listener is told, so a load it requests from the success callback starts
        // at once instead of being queued.
        state_ = ok ? State::Initialized : State::Failed;
        auto waiting = std::move(waitingLoads_);
        waitingLoads_.clear();
        if (auto* l = listenerOf<VantorInitializationListener>(who)) {
            if (ok) l->OnInitializationComplete();
            else l->OnInitializationFailed(VantorInitializationError::InvalidArgument, "the game id is empty or not supported");
        }
        // Runs after a failure too: startLoad then answers the waiting loads with
        // InitializeFailed, so they are not left without a reply.
        for (auto& [placement, loadListener] : waiting) startLoad(placement, loadListener);
    });
}

void VantorNetwork::Load(const std::string& placementId, Handled* listener) {
    ++loadCalls_;
    Ref<Handled> who(listener);
    // Only a running initialisation is waited for; before the first Initialize or after a failure,
    // startLoad reports the error.
    if (state_ == State::Initializing) waitingLoads_.emplace_back(placementId, who);
    else startLoad(placementId, who);
}

void VantorNetwork::startLoad(const std::string& placementId, Ref<Handled> who) {
    // Everything is captured by value, because the event runs after startLoad has returned.
    auto fail = [this, who, placementId](double delay, VantorLoadError error, std::string message) {
        networks_.post(delay, [who, placementId, error, message] {
            if (auto* l = listenerOf<VantorLoadListener>(who)) l->OnVantorAdsFailedToLoad(placementId, error, message);
        });
    };
    if (state_ != State::Initialized) return fail(0, VantorLoadError::InitializeFailed, "the network is not initialised");
    if (trimmedId(placementId).empty()) return fail(0, VantorLoadError::InvalidArgument, "the placement id is empty");
    // Drawn before the reachability check, so loads made offline take the same draws as others.
    const double latency = networks_.drawLatency(networks_.settings().vantor);
    const bool fill = networks_.drawFill(networks_.settings().vantor, placementId, testMode_);
    if (!networks_.networkReachable()) return fail(latency, VantorLoadError::Timeout, "no network");
    if (!fill) return fail(latency, VantorLoadError::NoFill, "no ad for this placement now");
    networks_.post(latency, [this, who, placementId] {
        // Entered only when the latency has passed, so a first load still under way leaves Show
        // answering NotReady. Loading a placement twice before showing it still allows just one
        // show.
        loaded_.insert(placementId);
        if (auto* l = listenerOf<VantorLoadListener>(who)) l->OnVantorAdsAdLoaded(placementId);
    });
}

void VantorNetwork::Show(const std::string& placementId, Handled* listener) {
    Ref<Handled> who(listener);
    auto fail = [this, who, placementId](VantorShowError error, std::string message) {
        networks_.post(0, [who, placementId, error, message] {
            if (auto* l = listenerOf<VantorShowListener>(who)) l->OnVantorAdsShowFailure(placementId, error, message);
        });
    };
    if (state_ != State::Initialized) return fail(VantorShowError::NotInitialized, "the network is not initialised");
    if (!loaded_.contains(placementId)) return fail(VantorShowError::NotReady, "the placement is not loaded");
    // The cover is not marked as rewarded; the listener learns from the completion state whether
    // the ad ran to its end.
    Cover cover{"vantor", placementId, false, creativeHeadline(placementId, loadCalls_), creativeIcon(placementId, loadCalls_), 0,
                [this, who, placementId](bool ranToEnd) {
                    networks_.post(0, [who, placementId, ranToEnd] {
                        if (auto* l = listenerOf<VantorShowListener>(who))
                            l->OnVantorAdsShowComplete(placementId, ranToEnd ? VantorShowCompletionState::Completed
                                                                             : VantorShowCompletionState::Skipped);
                    });
                }};
    // A refused show leaves the placement in loaded_, so it can be tried again without another
    // load.
    if (!networks_.openCover(std::move(cover))) return fail(VantorShowError::AlreadyShowing, "another ad is showing");
    loaded_.erase(placementId);
    networks_.post(0, [who, placementId] {
        if (auto* l = listenerOf<VantorShowListener>(who)) l->OnVantorAdsShowStart(placementId);
    });
}

// Only the category is logged; the data is appended, so repeated calls add entries and replace
// none.
void VantorNetwork::SetMetaData(const VantorMetaData& data) {
    log::info("ad: consent data '{}' sent to the second network", data.category);
    metaData_.push_back(data);
}

}  // namespace furrow::sdk::ads
