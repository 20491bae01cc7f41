// A file-operation interface for tests: answers from a script, and a record of every
// question, progress step and error.
#pragma once

#include "platform/base/FileOperationUi.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class RecordingFileOperationUi : public IFileOperationUi {
  public:
    // Answers to overwrite questions in order; when they run out, `overwriteDefault`.
    std::deque<OverwriteAnswer> overwriteAnswers;
    OverwriteAnswer overwriteDefault = OverwriteAnswer::No;
    bool deleteAnswer = true;
    bool permanentDeleteAnswer = false;
    // Called on every progress step; returning false cancels.
    std::function<bool(const FileOperationProgress&)> onProgress;

    std::vector<OverwriteQuestion> questions;
    std::vector<std::vector<std::string>> deleteQuestions;
    std::vector<std::string> permanentDeleteQuestions;
    std::vector<FileOperationProgress> progress;
    std::vector<FileOperationFailure> errors;
    int begun = 0;
    int ended = 0;

    bool ConfirmDelete(HWND, const std::vector<std::string>& items, bool) override {
        deleteQuestions.push_back(items);
        return deleteAnswer;
    }
    bool ConfirmPermanentDelete(HWND, const std::string& item) override {
        permanentDeleteQuestions.push_back(item);
        return permanentDeleteAnswer;
    }
    OverwriteAnswer ConfirmOverwrite(HWND, const OverwriteQuestion& q) override {
        questions.push_back(q);
        if (overwriteAnswers.empty())
            return overwriteDefault;
        const OverwriteAnswer a = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return a;
    }
    void BeginProgress(HWND, const FileOperationProgress& p) override {
        ++begun;
        progress.push_back(p);
    }
    bool UpdateProgress(const FileOperationProgress& p) override {
        progress.push_back(p);
        return onProgress ? onProgress(p) : true;
    }
    void EndProgress() override { ++ended; }
    void ShowError(HWND, const FileOperationFailure& f) override { errors.push_back(f); }
};
