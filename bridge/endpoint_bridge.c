/* endpoint_bridge on the PulseAudio client API (also served by PipeWire). Every call runs a
 * non-threaded main loop of its own connection until the server has answered; no thread is made. */
#include "endpoint_bridge.h"

#include <pulse/pulseaudio.h>

#include <stdlib.h>
#include <string.h>
#include <time.h>

#define EXPORT __attribute__((visibility("default")))
#define NAME_CHARS 255
#define WAIT_MS 3000   /* how long a call waits for the server */
#define MAX_SINKS 64
#define MIN_FREE_FRAMES 64

typedef struct sink_list {
  int count;
  int done;
  char names[MAX_SINKS][256];
  char descriptions[MAX_SINKS][256];
} sink_list;

static long long now_ms(void)
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

/* Runs the loop until *flag or the context or stream fails, at most WAIT_MS. */
static int run_until(pa_mainloop* m, pa_context* c, pa_stream* s, const int* flag)
{
  const long long end = now_ms() + WAIT_MS;
  while (!*flag) {
    if (pa_context_get_state(c) == PA_CONTEXT_FAILED || pa_context_get_state(c) == PA_CONTEXT_TERMINATED)
      return 0;
    if (s && (pa_stream_get_state(s) == PA_STREAM_FAILED || pa_stream_get_state(s) == PA_STREAM_TERMINATED))
      return 0;
    if (now_ms() > end)
      return 0;
    if (pa_mainloop_prepare(m, 10000) < 0 || pa_mainloop_poll(m) < 0 || pa_mainloop_dispatch(m) < 0)
      return 0;
  }
  return 1;
}

static void context_state(pa_context* c, void* userdata)
{
  int* ready = (int*)userdata;
  pa_context_state_t st = pa_context_get_state(c);
  if (st == PA_CONTEXT_READY)
    *ready = 1;
}

/* A connected context on a fresh main loop, or 0. */
static int connect_server(pa_mainloop** loop, pa_context** context)
{
  int ready = 0;
  pa_mainloop* m = pa_mainloop_new();
  pa_context* c;
  *loop = NULL;
  *context = NULL;
  if (!m)
    return 0;
  c = pa_context_new(pa_mainloop_get_api(m), "Zelto");
  if (!c) {
    pa_mainloop_free(m);
    return 0;
  }
  pa_context_set_state_callback(c, context_state, &ready);
  if (pa_context_connect(c, NULL, PA_CONTEXT_NOAUTOSPAWN, NULL) < 0 || !run_until(m, c, NULL, &ready)) {
    pa_context_set_state_callback(c, NULL, NULL);
    pa_context_disconnect(c);
    pa_context_unref(c);
    pa_mainloop_free(m);
    return 0;
  }
  pa_context_set_state_callback(c, NULL, NULL);
  *loop = m;
  *context = c;
  return 1;
}

static void disconnect_server(pa_mainloop* m, pa_context* c)
{
  if (c) {
    pa_context_disconnect(c);
    pa_context_unref(c);
  }
  if (m)
    pa_mainloop_free(m);
}

static void sink_info(pa_context* c, const pa_sink_info* i, int eol, void* userdata)
{
  sink_list* list = (sink_list*)userdata;
  (void)c;
  if (eol) {
    list->done = 1;
    return;
  }
  if (!i || list->count >= MAX_SINKS)
    return;
  strncpy(list->names[list->count], i->name ? i->name : "", 255);
  strncpy(list->descriptions[list->count], i->description ? i->description : (i->name ? i->name : ""), 255);
  list->count++;
}

/* The server's sinks in its order; 0 when the list could not be read. */
static int list_sinks(pa_mainloop* m, pa_context* c, sink_list* list)
{
  pa_operation* op;
  int ok;
  memset(list, 0, sizeof(*list));
  op = pa_context_get_sink_info_list(c, sink_info, list);
  if (!op)
    return 0;
  ok = run_until(m, c, NULL, &list->done);
  pa_operation_unref(op);
  return ok;
}

/* UTF-8 into at most NAME_CHARS UTF-16 units including the terminating zero. */
static void utf8_to_utf16(const char* in, uint16_t* out)
{
  const unsigned char* s = (const unsigned char*)in;
  int n = 0;
  while (*s && n < NAME_CHARS - 1) {
    uint32_t c;
    int extra;
    if (*s < 0x80) {
      c = *s;
      extra = 0;
    } else if ((*s & 0xE0) == 0xC0) {
      c = *s & 0x1F;
      extra = 1;
    } else if ((*s & 0xF0) == 0xE0) {
      c = *s & 0x0F;
      extra = 2;
    } else if ((*s & 0xF8) == 0xF0) {
      c = *s & 0x07;
      extra = 3;
    } else {
      s++;
      continue;
    }
    s++;
    while (extra-- > 0 && (*s & 0xC0) == 0x80)
      c = (c << 6) | (*s++ & 0x3F);
    if (c >= 0x10000) {
      if (n + 2 > NAME_CHARS - 1)
        break;
      c -= 0x10000;
      out[n++] = (uint16_t)(0xD800 + (c >> 10));
      out[n++] = (uint16_t)(0xDC00 + (c & 0x3FF));
    } else {
      out[n++] = (uint16_t)c;
    }
  }
  out[n] = 0;
}

EXPORT int32_t wasapi_GetEndpointName(uint32_t index, uint16_t* name)
{
  pa_mainloop* m;
  pa_context* c;
  sink_list* list;
  int32_t count = 0;
  if (name)
    name[0] = 0;
  if (!connect_server(&m, &c))
    return 0;
  list = (sink_list*)malloc(sizeof(sink_list));
  if (list && list_sinks(m, c, list)) {
    count = list->count;
    if (name && index < (uint32_t)count)
      utf8_to_utf16(list->descriptions[index], name);
  }
  free(list);
  disconnect_server(m, c);
  return count;
}

static void operation_done(pa_stream* s, int success, void* userdata)
{
  (void)s;
  *(int*)userdata = success ? 1 : -1;
}

static void stream_state(pa_stream* s, void* userdata)
{
  if (pa_stream_get_state(s) == PA_STREAM_READY)
    *(int*)userdata = 1;
}

static void release(endpoint_handle* h)
{
  if (h->stream) {
    pa_stream_set_state_callback((pa_stream*)h->stream, NULL, NULL);
    pa_stream_disconnect((pa_stream*)h->stream);
    pa_stream_unref((pa_stream*)h->stream);
  }
  disconnect_server((pa_mainloop*)h->mainloop, (pa_context*)h->context);
  free(h);
}

EXPORT endpoint_handle* wasapi_open(uint32_t index, int32_t channels, int32_t bits, int32_t rate, int32_t per_second,
                                    int32_t exclusive)
{
  endpoint_handle* h;
  sink_list* list;
  pa_mainloop* m;
  pa_context* c;
  pa_sample_spec spec;
  pa_buffer_attr attr;
  pa_stream* s;
  const pa_sample_spec* actual;
  const pa_buffer_attr* got;
  pa_stream_flags_t flags;
  int ready = 0;
  size_t bytes;
  void* data;
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 || per_second < 1)
    return NULL;
  spec.channels = (uint8_t)channels;
  spec.rate = (uint32_t)rate;
  switch (bits) {
    case 16: spec.format = PA_SAMPLE_S16LE; break;
    case 24: spec.format = PA_SAMPLE_S24LE; break;
    case 32: spec.format = PA_SAMPLE_S32LE; break;
    default: return NULL;
  }
  h = (endpoint_handle*)calloc(1, sizeof(endpoint_handle));
  if (!h)
    return NULL;
  h->requested_duration = 10000000LL / per_second;
  h->exclusive = exclusive != 0;
  if (!connect_server(&m, &c)) {
    free(h);
    return NULL;
  }
  h->mainloop = m;
  h->context = c;
  list = (sink_list*)malloc(sizeof(sink_list));
  if (!list || !list_sinks(m, c, list) || index >= (uint32_t)list->count) {
    free(list);
    release(h);
    return NULL;
  }
  h->device_index = index;
  s = pa_stream_new(c, "Zelto", &spec, NULL);
  if (!s) {
    free(list);
    release(h);
    return NULL;
  }
  h->stream = s;
  /* The buffer holds the requested duration; the server asks for more once a fifth of it is free. */
  attr.maxlength = (uint32_t)-1;
  attr.tlength = (uint32_t)pa_usec_to_bytes((pa_usec_t)(h->requested_duration / 10), &spec);
  attr.prebuf = (uint32_t)-1;
  attr.minreq = (uint32_t)-1;
  attr.fragsize = (uint32_t)-1;
  flags = PA_STREAM_START_CORKED | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY;
  if (exclusive)
    flags |= PA_STREAM_FIX_RATE; /* the sink's own rate: no resampling on the way */
  pa_stream_set_state_callback(s, stream_state, &ready);
  if (pa_stream_connect_playback(s, list->names[index], &attr, flags, NULL, NULL) < 0 ||
      !run_until(m, c, s, &ready)) {
    free(list);
    release(h);
    return NULL;
  }
  free(list);
  pa_stream_set_state_callback(s, NULL, NULL);
  actual = pa_stream_get_sample_spec(s);
  got = pa_stream_get_buffer_attr(s);
  h->frame_bytes = (uint32_t)pa_frame_size(actual);
  h->rate = actual->rate;
  h->buffer_frames = got && h->frame_bytes ? got->tlength / h->frame_bytes : 0;
  /* The whole buffer starts as silence. */
  bytes = pa_stream_writable_size(s);
  if (bytes != (size_t)-1 && bytes > 0 && pa_stream_begin_write(s, &data, &bytes) == 0 && data) {
    memset(data, 0, bytes);
    pa_stream_write(s, data, bytes, NULL, 0, PA_SEEK_RELATIVE);
  }
  return h;
}

EXPORT void wasapi_close(endpoint_handle* handle)
{
  if (handle)
    release(handle);
}

/* Runs a stream operation (cork, uncork, flush) to its end. */
static int32_t finish(endpoint_handle* h, pa_operation* op, int* done)
{
  int ok;
  if (!op)
    return BRIDGE_E_FAIL;
  ok = run_until((pa_mainloop*)h->mainloop, (pa_context*)h->context, (pa_stream*)h->stream, done);
  pa_operation_unref(op);
  if (!ok) {
    h->lost = 1;
    return BRIDGE_E_FAIL;
  }
  return *done > 0 ? BRIDGE_S_OK : BRIDGE_E_FAIL;
}

EXPORT int32_t wasapi_start(endpoint_handle* handle)
{
  int done = 0;
  if (!handle || handle->lost)
    return BRIDGE_E_FAIL;
  return finish(handle, pa_stream_cork((pa_stream*)handle->stream, 0, operation_done, &done), &done);
}

EXPORT int32_t wasapi_stop(endpoint_handle* handle)
{
  int done = 0;
  if (!handle || handle->lost)
    return BRIDGE_E_FAIL;
  return finish(handle, pa_stream_cork((pa_stream*)handle->stream, 1, operation_done, &done), &done);
}

EXPORT int32_t wasapi_reset(endpoint_handle* handle)
{
  int done = 0;
  if (!handle || handle->lost)
    return BRIDGE_E_FAIL;
  return finish(handle, pa_stream_flush((pa_stream*)handle->stream, operation_done, &done), &done);
}

EXPORT int32_t wasapi_idle(endpoint_handle* handle, wasapi_fill_callback callback)
{
  pa_mainloop* m;
  pa_stream* s;
  size_t writable;
  size_t bytes;
  void* data = NULL;
  int i;
  uint32_t frames;
  if (!handle || handle->lost || !handle->frame_bytes)
    return 0;
  m = (pa_mainloop*)handle->mainloop;
  s = (pa_stream*)handle->stream;
  /* What the server sent since the last call: requests for data, timing updates, errors. */
  for (i = 0; i < 16; i++) {
    int n = pa_mainloop_iterate(m, 0, NULL);
    if (n < 0) {
      handle->lost = 1;
      return 0;
    }
    if (n == 0)
      break;
  }
  if (pa_context_get_state((pa_context*)handle->context) != PA_CONTEXT_READY ||
      pa_stream_get_state(s) != PA_STREAM_READY) {
    handle->lost = 1;
    return 0;
  }
  writable = pa_stream_writable_size(s);
  if (writable == (size_t)-1) {
    handle->lost = 1;
    return 0;
  }
  frames = (uint32_t)(writable / handle->frame_bytes);
  if (frames <= MIN_FREE_FRAMES || !callback)
    return 0;
  bytes = (size_t)frames * handle->frame_bytes;
  if (pa_stream_begin_write(s, &data, &bytes) < 0 || !data) {
    handle->lost = pa_stream_get_state(s) != PA_STREAM_READY;
    return 0;
  }
  frames = (uint32_t)(bytes / handle->frame_bytes);
  if (frames == 0) {
    pa_stream_cancel_write(s);
    return 0;
  }
  callback((int32_t)handle->device_index, data, (int32_t)frames);
  if (pa_stream_write(s, data, (size_t)frames * handle->frame_bytes, NULL, 0, PA_SEEK_RELATIVE) < 0) {
    handle->lost = 1;
    return 0;
  }
  /* The data goes to the server now, not at the next call. */
  for (i = 0; i < 16 && pa_mainloop_iterate(m, 0, NULL) > 0; i++) {
  }
  return 1;
}
