/* How a host converts files: it binds the module, takes the batch interface, and runs jobs.
 *
 * The functions are called on the host's thread. A job's callbacks run on its worker thread, and
 * those for passwords, cancellation and messages also on a print thread while the worker waits for
 * it.
 *
 * The order of the calls: BatchInitial first, and again only while no job runs; then the interface.
 * A job is made, given its files, and started; once its run has ended (pfnJobState has answered
 * after it) it may be given more files and started again, and it is destroyed once. While a job
 * runs, StartJob and AddFile on it are refused, from its callbacks and from other threads alike.
 * Each refusal sets the last error, with words that say why.
 *
 * A path is UTF-16. The name of a file that is not UTF-8 is passed with each byte that belongs to
 * no UTF-8 character as the lone unit U+DC00 plus that byte (U+DC80 to U+DCFF); the module hands
 * such names back in the same way. Any other lone surrogate names no file: such a source is
 * refused, and such a destination fails its source.
 *
 * A callback may take its time: none is called while the module holds a turn for which other
 * jobs or processes wait, at the printer driver or at an application that prints one document at a
 * time. It may call any function of the interface, within the limits above. It must not throw: an
 * exception that it throws fails the job, as any other failure does, and goes no further. It must
 * not leave the module by longjmp, which skips the module's clean-up. */
#pragma once

#include "ravelo/api.h"
#include "ravelo/host/core.h"
#include "ravelo/settings.h"

/* The codes of pfnOnProgress. The first three come from printed documents and images only. */
enum {
  kProgressDocumentStarted = 0,
  kProgressPage = 1, /* The value is the page's number, from 1. */
  kProgressDocumentFinished = 2,
  kProgressSourceFailed = 3,
  kProgressCancelled = 4,
};

/* How a job, or the conversion of one source, ended. */
enum { kStatusFailed = -1, kStatusDone = 0, kStatusCancelled = 1 };

/* Whether the job gets a worker thread; without one it runs inside StartJob. */
typedef bool (*BatchRunInThreadProc)(void* context);

/* Called before and after the run. A true answer after it makes the job destroy itself, unless the
 * host has destroyed the job meanwhile. */
typedef bool (*BatchJobStateProc)(void* context);

/* Answers the job's settings, in the buffer or elsewhere; null fails the job. Asked once a run. */
typedef const BatchJobSettings* (*BatchGetSettingsProc)(BatchJobSettings* buffer, void* context);

/* Where a source's result goes; an empty answer skips the source. The modes that make one result
 * ask once, with the first source's folder, and fail on an empty answer. A file at that path is
 * replaced by the finished result, or else left alone unless it is empty. An answer is taken as it
 * stands, or refused with a reason, which fails the source: one that fills all `capacity` units
 * without a terminator, and one with a lone surrogate that stands for no byte. */
typedef void (*BatchGetDestPathProc)(char16_t* path, int capacity, const char16_t* source,
                                     void* context);

/* Non-zero when the buffer holds a password. Asked until one is accepted or the answer is 0. Before
 * each ask of a document but its first in a run, pfnIsCancelled is asked; after 100 passwords of
 * one document that did not fit, the job says that it gives the document up, and its file fails. */
typedef int (*BatchGetPasswordProc)(char* buffer, int size, const char16_t* document,
                                    void* context);

/* Polled between sources, and between the asks for a password. */
typedef bool (*BatchIsCancelledProc)(void* context);

typedef void (*BatchFileDoneProc)(const char16_t* result, void* context);
typedef void (*BatchProgressProc)(int code, int value, void* context);

/* A status message. During the call the thread's last error is the reason when the message tells of
 * a failure, 86 when it tells of one refused password, and otherwise 0. */
typedef void (*BatchMessageProc)(const char16_t* text, void* context);

/* Either a status message as above, without a file; or, without a text, the status of a source
 * that is not a PDF, once it has come to its end: kStatusDone when its result was delivered (or, in
 * the modes that make one result, when it was converted for it), and kStatusFailed otherwise. */
typedef void (*BatchReportProc)(const char16_t* text, const char16_t* file, int status,
                                void* context);

/* Every callback but pfnOnProgress is required. */
typedef struct BatchJobParams {
  void* context;
  BatchRunInThreadProc pfnRunInThread;
  BatchJobStateProc pfnJobState;
  BatchGetSettingsProc pfnGetSettings;
  BatchGetDestPathProc pfnGetDestPath;
  BatchGetPasswordProc pfnGetPassword;
  BatchIsCancelledProc pfnIsCancelled;
  BatchFileDoneProc pfnOnFileDone;
  BatchMessageProc pfnOnMessage;
  void (*pfnOnJobEnd)(void* context);
  BatchProgressProc pfnOnProgress;
} BatchJobParams;

/* The same, with a status for each source and for the job. */
typedef struct BatchJobParamsEx {
  void* context;
  BatchRunInThreadProc pfnRunInThread;
  BatchJobStateProc pfnJobState;
  BatchGetSettingsProc pfnGetSettings;
  BatchGetDestPathProc pfnGetDestPath;
  BatchGetPasswordProc pfnGetPassword;
  BatchIsCancelledProc pfnIsCancelled;
  BatchFileDoneProc pfnOnFileDone;
  void* ignored[2];
  BatchProgressProc pfnOnProgress;
  BatchReportProc pfnOnReport;
  void (*pfnOnJobEndEx)(int status, void* context);
} BatchJobParamsEx;

typedef struct BatchJob BatchJob;

typedef struct BatchInterface {
  /* Takes an extension such as ".docx", or the whole path of a PDF. A refusal sets the last error:
   * 126, with words that name it, for a kind that needs the missing Pellix module. */
  bool (*IsFileSupported)(const char16_t* extension);
  /* Null when a required callback is missing. */
  BatchJob* (*CreateJob)(const BatchJobParams* params);
  /* From any other thread it waits for the job's worker, whose callbacks go on until the run has
   * ended. From one of the job's own callbacks it cancels the run: the source in hand is finished
   * as far as it can be without the host, and nothing more is begun. Either way, once it has
   * returned no callback of the job is called again. */
  void (*DestroyJob)(BatchJob* job);
  /* While the job does not run. A file of a kind that is not supported is dropped, with the last
   * error set as IsFileSupported sets it; a file that is taken clears it. */
  void (*AddFile)(BatchJob* job, const char16_t* path);
  /* Non-zero when the job was started or has run. 0, with the last error set, when the job runs
   * already, when no thread could be started, or when pfnJobState or pfnRunInThread threw or
   * destroyed the job; the job is then not run. */
  int (*StartJob)(BatchJob* job);
  BatchJob* (*CreateJobEx)(const BatchJobParamsEx* params);
} BatchInterface;

/* Fetches the host's PDF tables, fills the batch interface and loads the sibling modules. Without
 * its language or skin module the module works on without texts or pictures; the last error is
 * then 126 and names them, and 0 otherwise. While any job runs it does nothing but set the last
 * error to 87, since the jobs use the tables. The core table must outlive its use (core.h). */
RAVELO_API void BatchInitial(const CoreTable* core);

/* Waits for the jobs that are still running on workers of their own, also those that destroyed
 * themselves, until their threads have ended, then lets go of the sibling modules and ends the
 * helper programs, such as the office helper, that jobs started and that have nothing more to do.
 * Once it has returned, no thread of any job is left in the module, and the host may unload it. */
RAVELO_API void BatchRelease(void);

/* The interface for the name "batchperform", in any letter case; null for any other, and, with the
 * last error set, before BatchInitial. */
RAVELO_API const BatchInterface* GetBatchInterface(const char16_t* name);
