#pragma once

#include "host/gfx/d3dcommon.h"

#include <string_view>

// The fault hook of the graphics stand-in: makes a later call of a creating
// function fail with a chosen result, so that every failure path of the
// renderer can be taken on a machine where nothing fails. Calls are named as
// the interface names them ("CreateTexture2D", "Map", "D3D11CreateDevice",
// "CreateSwapChainForHwnd", "ResizeBuffers", "GetBuffer", ...). Main thread
// only, like the device.
namespace host {

// The call named `call` fails with `result` after `callsToSkip` calls of it
// have gone through; a failing call leaves its outputs null. An empty name
// stands for whichever hooked call comes next (a named fault of that call
// goes first). One fault per name; a new one replaces it.
void failNextGfxCall(std::string_view call, HRESULT result, unsigned callsToSkip = 0);
// Forgets every fault that has not struck yet.
void clearGfxFaults();

}  // namespace host
