// Binding of the endpoint_bridge library: loaded by file name from the program's folder on first
// need and kept until the program ends; its seven functions looked up by name.
#pragma once

#include "AudioOutput.h"
#include "endpoint_bridge.h"

#include <string>
#include <vector>

namespace zelto {

constexpr const char* BridgeFileName = "endpoint_bridge.so";

// The library's functions; GetEndpointName may be missing.
struct TBridgeApi {
  void* Library = nullptr;
  wasapi_open_fn Open = nullptr;
  wasapi_idle_fn Idle = nullptr;
  wasapi_close_fn Close = nullptr;
  wasapi_start_fn Start = nullptr;
  wasapi_stop_fn Stop = nullptr;
  wasapi_reset_fn Reset = nullptr;
  wasapi_GetEndpointName_fn GetEndpointName = nullptr;
};

// Loads the library from folder/endpoint_bridge.so into api: false (and nothing loaded) when the
// file is missing, does not load, or lacks one of the six functions besides GetEndpointName.
// Traces why. [UI]
bool LoadBridge(const std::string& folder, TBridgeApi& api);
void UnloadBridge(TBridgeApi& api);

// The process-wide binding: true when loaded (now or before). An empty folder means the program's
// folder. A failed load is tried again on the next call. [UI]
bool InitWASAPI(const std::string& folder = "");
// The process-wide functions, nullptr while not loaded. [ANY]
const TBridgeApi* BridgeApi();

// The folder of the running program. [ANY]
std::string ProgramFolder();
// Where the bridge library is looked for by default: the program's folder, else the library folder
// of an installed program. [ANY]
std::string DefaultBridgeFolder();

// The endpoints' names (empty names left out, as the setup list shows them); empty without the
// library or its GetEndpointName. [UI]
std::vector<std::string> BridgeEndpointNames();
// Index of the endpoint with this name, 0 when there is none of that name. [UI]
int BridgeEndpointIndex(const std::string& name);

// Output through the process-wide bridge to the endpoint at deviceIndex, with an extra gain in dB.
std::unique_ptr<TAudioOutput> MakeBridgeOutput(int deviceIndex, int volumeDb);

}  // namespace zelto
