/*
 * Passes each window event to the engine while the gate is open and drops it otherwise. The mutex
 * is not recursive, so an engine handler must not call back into the gate.
 */
#include "display/bCEngineGate.h"

#include "display/bCViewListener.h"

void CEngineGate::open(CViewListener* engine) {
    std::lock_guard<std::mutex> lock(sMutex);
    sEngine = engine;
}

void CEngineGate::close() {
    std::lock_guard<std::mutex> lock(sMutex);
    sEngine = nullptr;
}

void CEngineGate::mouseDown(long x, long y) {
    std::lock_guard<std::mutex> lock(sMutex);
    if (sEngine != nullptr) sEngine->mouseDown(x, y);
}

// One release can arrive twice, from CWinEcran::DispatchMessage() and then from the view's
// MessageReceived(), so the listener must accept a repeat.
void CEngineGate::mouseUp() {
    std::lock_guard<std::mutex> lock(sMutex);
    if (sEngine != nullptr) sEngine->mouseUp();
}

void CEngineGate::mouseMoved(long x, long y, unsigned long transit) {
    std::lock_guard<std::mutex> lock(sMutex);
    if (sEngine != nullptr) sEngine->mouseMoved(x, y, transit);
}

void CEngineGate::keyDown(unsigned long key) {
    std::lock_guard<std::mutex> lock(sMutex);
    if (sEngine != nullptr) sEngine->keyDown(key);
}
