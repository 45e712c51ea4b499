// Bridge look-alikes for the binding's tests: FAKE_BRIDGE_INCOMPLETE lacks wasapi_reset,
// FAKE_BRIDGE_PARTIAL lacks only wasapi_GetEndpointName. Nothing opens.
#include "endpoint_bridge.h"

// C linkage and default visibility, so nm shows the plain names and the binding finds them even
// when the build hides symbols by default.
#define EXPORT extern "C" __attribute__((visibility("default")))

// No fake ever opens: open gives null, start and stop fail, and idle answers 0 without calling
// back.
EXPORT endpoint_handle* wasapi_open(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return nullptr; }
EXPORT void wasapi_close(endpoint_handle*) {}
EXPORT int32_t wasapi_start(endpoint_handle*) { return BRIDGE_E_FAIL; }
EXPORT int32_t wasapi_stop(endpoint_handle*) { return BRIDGE_E_FAIL; }
EXPORT int32_t wasapi_idle(endpoint_handle*, wasapi_fill_callback) { return 0; }
#ifndef FAKE_BRIDGE_INCOMPLETE
EXPORT int32_t wasapi_reset(endpoint_handle*) { return BRIDGE_E_FAIL; }
#endif
#ifndef FAKE_BRIDGE_PARTIAL
// Reports one endpoint whose name is the single character 'x'.
EXPORT int32_t wasapi_GetEndpointName(uint32_t, uint16_t* name)
{
  name[0] = 'x';
  name[1] = 0;
  return 1;
}
#endif
