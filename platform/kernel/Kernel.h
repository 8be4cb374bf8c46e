// Kernel calls: threads, message ports, semaphores, the clock and add-on
// images. Ids are positive; every call given a bad or deleted id returns an
// error code instead of touching freed state.
#pragma once

#include "platform/kernel/KernelTypes.h"

// Threads are created suspended and start on resume_thread.
thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data);
status_t resume_thread(thread_id thread);
status_t suspend_thread(thread_id thread);
// Ending a thread from outside cannot be done safely with native threads, so
// kill_thread is cooperative: see the kernel's thread notes in Threads.cpp.
status_t kill_thread(thread_id thread);
status_t wait_for_thread(thread_id thread, status_t* exitValue);
thread_id find_thread(const char* name);  // null name: the calling thread
status_t rename_thread(thread_id thread, const char* name);
void exit_thread(status_t status);

port_id create_port(int32 capacity, const char* name);
status_t delete_port(port_id port);
status_t write_port(port_id port, int32 code, const void* buffer, size_t bufferSize);
status_t write_port_etc(port_id port, int32 code, const void* buffer, size_t bufferSize,
                        uint32 flags, bigtime_t timeout);
// Returns the payload size read.
ssize_t read_port(port_id port, int32* code, void* buffer, size_t bufferSize);
ssize_t read_port_etc(port_id port, int32* code, void* buffer, size_t bufferSize,
                      uint32 flags, bigtime_t timeout);
ssize_t port_buffer_size(port_id port);
ssize_t port_buffer_size_etc(port_id port, uint32 flags, bigtime_t timeout);
ssize_t port_count(port_id port);

sem_id create_sem(int32 count, const char* name);
status_t delete_sem(sem_id sem);
status_t acquire_sem(sem_id sem);
status_t acquire_sem_etc(sem_id sem, int32 count, uint32 flags, bigtime_t timeout);
status_t release_sem(sem_id sem);
status_t release_sem_etc(sem_id sem, int32 count, uint32 flags);
status_t get_sem_count(sem_id sem, int32* count);

// Microseconds from a monotonic clock.
bigtime_t system_time();
status_t snooze(bigtime_t microseconds);

// What the kernel tells of one object (a subset of the old platform's
// records). B_OK, or the bad-id error of the kind.
struct thread_info {
    thread_id thread;
    team_id team;
    char name[B_OS_NAME_LENGTH];
    int32 priority;
};
struct port_info {
    port_id port;
    team_id team;
    char name[B_OS_NAME_LENGTH];
    int32 capacity;
    int32 queue_count;
    int32 total_count;  // messages ever written
};
struct sem_info {
    sem_id sem;
    team_id team;
    char name[B_OS_NAME_LENGTH];
    int32 count;
};
status_t get_thread_info(thread_id thread, thread_info* info);
status_t get_port_info(port_id port, port_info* info);
status_t get_sem_info(sem_id sem, sem_info* info);

image_id load_add_on(const char* path);
status_t unload_add_on(image_id image);
status_t get_image_symbol(image_id image, const char* name, int32 symbolType, void** location);
