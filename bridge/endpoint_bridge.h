/* endpoint_bridge: audio output to the sound server's sinks through seven plain C functions.
 * The library has no thread of its own: it runs the server connection's main loop inside its calls.
 * Endpoints are the server's sinks in the server's order; their names are the sinks' descriptions.
 * A program loads the library at run time and looks the functions up by name; the types below
 * describe them. */
#ifndef ENDPOINT_BRIDGE_H
#define ENDPOINT_BRIDGE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results of start, stop and reset: 0 on success, else a negative code. */
#define BRIDGE_S_OK 0
#define BRIDGE_E_FAIL ((int32_t)0x80004005u)

/* An open endpoint. Allocated by wasapi_open, freed by wasapi_close; callers only read it. */
typedef struct endpoint_handle {
  uint32_t device_index;        /* index of the endpoint in the endpoint list */
  void* mainloop;               /* the connection's main loop, context and stream (library's own) */
  void* context;
  void* stream;
  uint32_t buffer_frames;       /* the endpoint buffer's size in frames */
  uint32_t rate;                /* the rate the stream runs at */
  uint32_t frame_bytes;         /* bytes of one interleaved frame */
  int64_t requested_duration;   /* the buffer duration asked for, in 100-ns units */
  int32_t exclusive;            /* opened with the server's own rate */
  int32_t lost;                 /* the stream or the server connection failed; the handle only closes now */
} endpoint_handle;

/* Fills `frames` interleaved frames at `buffer` (valid only during the call). Result ignored. */
typedef int32_t (*wasapi_fill_callback)(int32_t device_index, void* buffer, int32_t frames);

/* Number of endpoints (0 when none or on failure); copies the name of endpoint `index` into `name`
 * (UTF-16, 255 characters with the terminating zero), or empties it when index >= the count. */
typedef int32_t (*wasapi_GetEndpointName_fn)(uint32_t index, uint16_t* name);
/* Opens endpoint `index` for `channels` x `bits` PCM at `rate` with a buffer of 1/per_second s;
 * exclusive: the stream runs at the sink's own rate (see handle->rate). NULL on failure. */
typedef endpoint_handle* (*wasapi_open_fn)(uint32_t index, int32_t channels, int32_t bits, int32_t rate,
                                           int32_t per_second, int32_t exclusive);
typedef void (*wasapi_close_fn)(endpoint_handle* handle);
typedef int32_t (*wasapi_start_fn)(endpoint_handle* handle);
typedef int32_t (*wasapi_stop_fn)(endpoint_handle* handle);
typedef int32_t (*wasapi_reset_fn)(endpoint_handle* handle);
/* 1 when the callback filled the free part of the buffer, 0 when 64 or fewer frames were free or
 * the stream failed. */
typedef int32_t (*wasapi_idle_fn)(endpoint_handle* handle, wasapi_fill_callback callback);

#ifdef __cplusplus
}
#endif

#endif
