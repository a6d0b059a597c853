#include "predict/predict_state.h"

#include "platform/text/cp932.h"

namespace zk {

PredictState Predict;
RaceBetState RaceBets;

const std::array<std::string, 7> MarkSymbols = {
    "", J("◎"), J("○"), J("▲"), J("△"), J("×"), J("注"),
};

}  // namespace zk
