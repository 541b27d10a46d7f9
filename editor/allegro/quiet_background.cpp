#include "editor/allegro/quiet_background.h"

#include <allegro.h>

#if defined(ALLEGRO_UNIX) && !defined(ALLEGRO_MACOSX)
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

namespace {

constexpr int MAX_FUNCS = 16;
constexpr long PERIOD_NS = 10 * 1000 * 1000;       // the 10 ms of Allegro's own manager
constexpr long IDLE_PERIOD_NS = 30 * 1000 * 1000;  // once nothing has come in for a while
constexpr int RUNS_BEFORE_IDLE = 50;               // half a second

// What the background functions feed: when none of it changes from one run
// to the next, nobody is using the editor and the runs can be further apart.
// Events that come in meanwhile wait in the X queue; nothing is lost.
unsigned input_fingerprint() {
    unsigned h = unsigned(mouse_x) * 31u + unsigned(mouse_y) * 17u + unsigned(mouse_b) * 7u + unsigned(mouse_z);
    for (int k = 0; k < KEY_MAX; ++k)
        if (key[k]) h = h * 131u + unsigned(k);
    return h;
}

bg_func funcs[MAX_FUNCS];
int func_count = 0;
pthread_t thread;
volatile int thread_alive = 0;
pthread_mutex_t cli_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t cli_cond = PTHREAD_COND_INITIALIZER;
int cli_count = 0;

void* thread_func(void*) {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    unsigned last_input = 0;
    int quiet_runs = 0;
    while (thread_alive) {
        next.tv_nsec += quiet_runs >= RUNS_BEFORE_IDLE ? IDLE_PERIOD_NS : PERIOD_NS;
        if (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        // A late wake-up (a loaded machine) starts the schedule anew instead
        // of running the functions several times in a row.
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > next.tv_sec + 1) next = now;
        pthread_mutex_lock(&cli_mutex);
        while (cli_count > 0) pthread_cond_wait(&cli_cond, &cli_mutex);
        for (int i = 0; i < func_count; ++i)
            if (funcs[i]) funcs[i](1);
        pthread_mutex_unlock(&cli_mutex);
        const unsigned input = input_fingerprint();
        quiet_runs = input == last_input ? quiet_runs + 1 : 0;
        last_input = input;
    }
    return nullptr;
}

int quiet_init() {
    func_count = 0;
    cli_count = 0;
    thread_alive = 1;
    if (pthread_create(&thread, nullptr, thread_func, nullptr) != 0) {
        thread_alive = 0;
        return -1;
    }
    return 0;
}

void quiet_exit() {
    if (!thread_alive) return;
    thread_alive = 0;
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

}  // namespace

void use_quiet_background_thread() {
    // allegro_init picks this manager; its functions are replaced in place.
    _bg_man_pthreads.multi_threaded = 1;
    _bg_man_pthreads.init = quiet_init;
    _bg_man_pthreads.exit = quiet_exit;
    _bg_man_pthreads.register_func = quiet_register;
    _bg_man_pthreads.unregister_func = quiet_unregister;
    _bg_man_pthreads.enable_interrupts = quiet_enable;
    _bg_man_pthreads.disable_interrupts = quiet_disable;
    _bg_man_pthreads.interrupts_disabled = quiet_disabled;
}

#else

void use_quiet_background_thread() {}

#endif
