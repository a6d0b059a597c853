/*
 * Defines the prediction and bet state, each registered with its Reset for state resets, and the
 * CP932 mark symbols.
 */
#include "predict/predict_state.h"

#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

PredictState Predict;
ZK_REGISTER_STATE(Predict, [] { Predict.Reset(); });
RaceBetState RaceBets;
ZK_REGISTER_STATE(RaceBets, [] { RaceBets.Reset(); });

const std::array<std::string, 7> MarkSymbols = {
    "", J("◎"), J("○"), J("▲"), J("△"), J("×"), J("注"),
};

}  // namespace zk
