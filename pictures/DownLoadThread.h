// The thread a picture starts for a location it does not fetch itself (a scheme
// other than "RES://" and "FILE://", when the picture loads in the background).
// The body does no work and touches nothing shared, the target picture included;
// the thread is detached and frees its own object when the body returns, so it
// needs no one to wait for it, also when the program ends while it runs.
#pragma once

namespace htmlpopup {

class THTMLPicture;

class TDownLoadThread {
public:
    ~TDownLoadThread() = default;
    TDownLoadThread(const TDownLoadThread&) = delete;
    TDownLoadThread& operator=(const TDownLoadThread&) = delete;

    // Creates the thread for `target` and starts it at once. Raises Exception
    // ("Thread creation error: ...") when the system cannot start a thread.
    static void Start(THTMLPicture* target);

    THTMLPicture* TargetPicture() const { return targetPicture_; }

    // Threads started and threads whose body has returned and whose object is
    // freed, since the program began.
    static int StartedCount();
    static int FinishedCount();

private:
    explicit TDownLoadThread(THTMLPicture* target) : targetPicture_(target) {}

    // The thread's body: returns at once.
    void Execute() {}

    THTMLPicture* targetPicture_;
};

}  // namespace htmlpopup
