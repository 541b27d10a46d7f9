#include "editor/allegro/quiet_background.h"

#include <allegro.h>

#include <condition_variable>
#include <mutex>

namespace {

// The input generation, shared by every platform.
std::mutex input_mutex;
std::condition_variable input_signal;
unsigned generation = 0;

}  // namespace

unsigned input_generation() {
    std::lock_guard<std::mutex> lock(input_mutex);
    return generation;
}

void report_input() {
    {
        std::lock_guard<std::mutex> lock(input_mutex);
        ++generation;
    }
    input_signal.notify_all();
}

bool wait_for_input(unsigned seen, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(input_mutex);
    return input_signal.wait_until(lock, deadline, [seen] { return generation != seen; });
}

#if defined(ALLEGRO_UNIX) && !defined(ALLEGRO_MACOSX)
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <cstring>

#include "editor/core/base/quiet_schedule.h"

namespace {

constexpr int MAX_FUNCS = 16;
constexpr int64_t NS_PER_S = 1000000000;
constexpr int64_t MIN_TIMER_DELAY_NS = 1000 * 1000;  // Allegro's timers are counted in milliseconds

int64_t to_ns(const timespec& t) { return int64_t(t.tv_sec) * NS_PER_S + t.tv_nsec; }

timespec from_ns(int64_t ns) {
    timespec t;
    t.tv_sec = time_t(ns / NS_PER_S);
    t.tv_nsec = long(ns % NS_PER_S);
    return t;
}

int64_t now_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return to_ns(t);
}

// What the background functions feed: when none of it changes from one run
// to the next, nobody is using the editor. Events that come in meanwhile wait
// in the X queue; nothing is lost. Kept whole (not as a hash), since a change
// also wakes the main loop. The mouse is read from the state the input
// handler writes: once the program polls the mouse, the public mouse_x and
// the others change only when it does.
struct InputState {
    int x = 0, y = 0, z = 0, w = 0, buttons = 0;
    char keys[KEY_MAX] = {};

    static InputState now() {
        InputState s;
        s.x = _mouse_x;
        s.y = _mouse_y;
        s.z = _mouse_z;
        s.w = _mouse_w;
        s.buttons = _mouse_b;
        for (int k = 0; k < KEY_MAX; ++k) s.keys[k] = key[k] ? 1 : 0;
        return s;
    }
    bool operator==(const InputState& o) const {
        return x == o.x && y == o.y && z == o.z && w == o.w && buttons == o.buttons &&
               std::memcmp(keys, o.keys, sizeof keys) == 0;
    }
};

bg_func funcs[MAX_FUNCS];
int func_count = 0;
pthread_t thread;
std::atomic<int> thread_alive{0};
pthread_mutex_t cli_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t cli_cond = PTHREAD_COND_INITIALIZER;
int cli_count = 0;
std::atomic<bool> frame_shown{false};

// Allegro's timers, told the time by the background thread. Guarded by
// timer_mutex.
pthread_mutex_t timer_mutex = PTHREAD_MUTEX_INITIALIZER;
bool timer_on = false;
int64_t timer_last_ns = 0;  // the time the timers were last told
int64_t timer_due_ns = 0;   // when the next timer wants to run
int64_t timer_carry = 0;    // the part of a timer tick not yet passed on, in ns * TIMERS_PER_SECOND

int64_t timer_due() {
    pthread_mutex_lock(&timer_mutex);
    const int64_t due = timer_on ? timer_due_ns : INT64_MAX;
    pthread_mutex_unlock(&timer_mutex);
    return due;
}

// Passes the time since the last call on to Allegro's timer queue (which
// runs the timers due) and notes when the next one is due. The timers run
// outside the interrupt lock, as they do on Allegro's own timer thread.
void serve_timers(int64_t now) {
    pthread_mutex_lock(&timer_mutex);
    if (timer_on) {
        int64_t elapsed = now - timer_last_ns;
        if (elapsed < 0) elapsed = 0;
        if (elapsed > NS_PER_S) elapsed = NS_PER_S;  // a stopped process does not run a second's timers at once
        timer_last_ns = now;
        timer_carry += elapsed * TIMERS_PER_SECOND;
        const int64_t ticks = timer_carry / NS_PER_S;
        timer_carry -= ticks * NS_PER_S;
        const int64_t delay_ns = int64_t(_handle_timer_tick(int(ticks))) * NS_PER_S / TIMERS_PER_SECOND;
        timer_due_ns = now + (delay_ns > MIN_TIMER_DELAY_NS ? delay_ns : MIN_TIMER_DELAY_NS);
    }
    pthread_mutex_unlock(&timer_mutex);
}

void* thread_func(void*) {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    QuietSchedule schedule;
    schedule.next_run = now_ns() + QUIET_PERIOD_NS;
    InputState last_input = InputState::now();
    while (thread_alive.load()) {
        const timespec until = from_ns(quiet_wake(schedule, timer_due()));
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
        const int64_t now = now_ns();
        if (now >= schedule.next_run) {
            pthread_mutex_lock(&cli_mutex);
            while (cli_count > 0) pthread_cond_wait(&cli_cond, &cli_mutex);
            for (int i = 0; i < func_count; ++i)
                if (funcs[i]) funcs[i](1);
            pthread_mutex_unlock(&cli_mutex);
            const InputState input = InputState::now();
            const bool input_changed = !(input == last_input);
            if (input_changed) report_input();
            last_input = input;
            quiet_after_run(schedule, now, input_changed, frame_shown.exchange(false));
        }
        serve_timers(now);
    }
    return nullptr;
}

int quiet_init() {
    func_count = 0;
    cli_count = 0;
    thread_alive.store(1);
    if (pthread_create(&thread, nullptr, thread_func, nullptr) != 0) {
        thread_alive.store(0);
        return -1;
    }
    return 0;
}

void quiet_exit() {
    if (!thread_alive.load()) return;
    thread_alive.store(0);
    pthread_join(thread, nullptr);
}

int quiet_register(bg_func f) {
    pthread_mutex_lock(&cli_mutex);
    int result = -1;
    for (int i = 0; i < func_count; ++i)
        if (!funcs[i]) {
            funcs[i] = f;
            result = 0;
            break;
        }
    if (result != 0 && func_count < MAX_FUNCS) {
        funcs[func_count++] = f;
        result = 0;
    }
    pthread_mutex_unlock(&cli_mutex);
    return result;
}

int quiet_unregister(bg_func f) {
    pthread_mutex_lock(&cli_mutex);
    for (int i = 0; i < func_count; ++i)
        if (funcs[i] == f) funcs[i] = nullptr;
    pthread_mutex_unlock(&cli_mutex);
    return 0;
}

void quiet_enable() {
    pthread_mutex_lock(&cli_mutex);
    if (cli_count > 0 && --cli_count == 0) pthread_cond_signal(&cli_cond);
    pthread_mutex_unlock(&cli_mutex);
}

void quiet_disable() {
    pthread_mutex_lock(&cli_mutex);
    ++cli_count;
    pthread_mutex_unlock(&cli_mutex);
}

int quiet_disabled() { return cli_count; }

// The timer driver: no thread of its own, the background thread serves it.
int quiet_timer_init() {
    pthread_mutex_lock(&timer_mutex);
    timer_last_ns = now_ns();
    timer_due_ns = timer_last_ns;
    timer_carry = 0;
    timer_on = true;
    pthread_mutex_unlock(&timer_mutex);
    return 0;
}

void quiet_timer_exit() {
    pthread_mutex_lock(&timer_mutex);
    timer_on = false;
    pthread_mutex_unlock(&timer_mutex);
}

}  // namespace

void use_quiet_background_thread() {
    // allegro_init picks this manager and install_timer this timer driver;
    // their functions are replaced in place (the timer driver's rest stays).
    _bg_man_pthreads.multi_threaded = 1;
    _bg_man_pthreads.init = quiet_init;
    _bg_man_pthreads.exit = quiet_exit;
    _bg_man_pthreads.register_func = quiet_register;
    _bg_man_pthreads.unregister_func = quiet_unregister;
    _bg_man_pthreads.enable_interrupts = quiet_enable;
    _bg_man_pthreads.disable_interrupts = quiet_disable;
    _bg_man_pthreads.interrupts_disabled = quiet_disabled;
    timerdrv_unix_pthreads.init = quiet_timer_init;
    timerdrv_unix_pthreads.exit = quiet_timer_exit;
}

bool quiet_background_running() { return thread_alive.load() != 0; }

void note_frame_shown() { frame_shown.store(true); }

#else

void use_quiet_background_thread() {}
bool quiet_background_running() { return false; }
void note_frame_shown() {}

#endif
