/* The least that a host does. Usage: example_host SOURCE RESULT.pdf
 *
 *   cc example_host.c -I$PREFIX/include -L$PREFIX/lib -Wl,-rpath,$PREFIX/lib \
 *      -lravelo -lravelo_pdf_host -lravelo_platform
 */
#include <limits.h>
#include <locale.h>
#include <ravelo/batch.h>
#include <ravelo/errors.h>
#include <ravelo/pdf_host.h>
#include <stdio.h>
#include <string.h>

/* Handed to the callbacks as their context. It must outlive the job, so main destroys the job
   before returning. */
typedef struct Conversion {
  char16_t source[kMaxPath];
  char16_t result[kMaxPath];
  bool done;
} Conversion;

/* False when the path does not fit: a cut path would name another file. */
static bool Widen(char16_t wide[kMaxPath], const char* narrow) {
  mbstate_t state = {0};
  for (int i = 0; i < kMaxPath; ++i) {
    const size_t used = mbrtoc16(&wide[i], narrow, MB_LEN_MAX, &state);
    /* Zero means that the terminator was read, and it has already been stored in wide. */
    if (used == 0) return true;
    if (used == (size_t)-1) return false;
    if (used != (size_t)-3) narrow += used; /* The second half of a pair takes no bytes. */
  }
  /* All kMaxPath units are filled and no terminator was among them. */
  return false;
}

static bool Yes(void* context) { return true; }
static bool No(void* context) { return false; }

static const BatchJobSettings* GetSettings(BatchJobSettings* buffer, void* context) {
  *buffer = (BatchJobSettings){.Mode = kModeEachFile,
                               .SetData = {.PdfVersion = kPdf17, .OptimizeForWeb = 1}};
  return buffer;
}

/* The job passes a buffer of kMaxPath units, the size of result, so the whole array fits. */
static void GetDestPath(char16_t* path, int capacity, const char16_t* source, void* context) {
  const Conversion* conversion = context;
  memcpy(path, conversion->result, sizeof conversion->result);
}

/* Zero means that there is no password; any other answer would make the buffer's text the
   password, even when empty. */
static int GetPassword(char* buffer, int size, const char16_t* document, void* context) {
  return 0;
}

static void OnFileDone(const char16_t* result, void* context) {
  ((Conversion*)context)->done = true;
}

/* Text comes with a last error of 0 when it only tells of progress. A source's status comes
   without text and is passed over here. */
static void OnReport(const char16_t* text, const char16_t* file, int status, void* context) {
  if (text && RaveloLastErrorCode() != 0) {
    fprintf(stderr, "error %#x: %s\n", RaveloLastErrorCode(), RaveloLastErrorDetail());
  }
}

static void OnJobEnd(int status, void* context) { printf("status %d\n", status); }

int main(int argc, char** argv) {
  /* mbrtoc16 decodes by LC_CTYPE, so this has to precede Widen. */
  setlocale(LC_CTYPE, "C.UTF-8");
  Conversion conversion = {0};
  if (argc != 3 || !Widen(conversion.source, argv[1]) || !Widen(conversion.result, argv[2])) {
    fputs("Usage: example_host SOURCE RESULT.pdf\n", stderr);
    return 2;
  }

  /* Fills the table; before this, GetBatchInterface returns null. */
  BatchInitial(GetCoreTable());
  const BatchInterface* batch = GetBatchInterface(u"batchperform");
  /* pfnOnProgress stays null, which is allowed; without one of the others CreateJobEx returns
     null. */
  BatchJob* job = batch->CreateJobEx(&(BatchJobParamsEx){
      .context = &conversion,
      .pfnRunInThread = Yes,
      .pfnJobState = No,
      .pfnGetSettings = GetSettings,
      .pfnGetDestPath = GetDestPath,
      .pfnGetPassword = GetPassword,
      .pfnIsCancelled = No,
      .pfnOnFileDone = OnFileDone,
      .pfnOnReport = OnReport,
      .pfnOnJobEndEx = OnJobEnd,
  });
  batch->AddFile(job, conversion.source);
  /* AddFile returns nothing: a last error of 0 is its sign that the source was taken. */
  if (RaveloLastErrorCode() != 0) {
    fprintf(stderr, "%s: not taken: %s\n", argv[1], RaveloLastErrorDetail());
  }
  batch->StartJob(job);
  batch->DestroyJob(job); /* Waits for the worker. */
  BatchRelease();
  return conversion.done ? 0 : 1;
}
