#pragma once
// The frame of a test backend that draws each presented view itself: time and keys come from
// a headless key script, and each present or frame wait hands the view to Draw.

#include <memory>
#include <string>
#include <utility>

#include "console/backends/headless/headless_backend.h"

namespace terminal_test {

class ViewDrawingBackend : public console::Backend {
public:
    ViewDrawingBackend(std::string name, std::string script)
        : name_(std::move(name)),
          inner_(console::MakeHeadlessBackendWithScript(std::move(script))) {}

    std::string Name() const override { return name_; }
    bool HasPerson() const override { return false; }
    double Now() override { return inner_->Now(); }
    void Present(const console::ScreenView& view) override { Draw(view); }
    console::WaitOutcome WaitForInput(double deadline, console::WaitKind kind,
                                      console::KeySink& sink) override {
        return inner_->WaitForInput(deadline, kind, sink);
    }
    void WaitForNextFrame(const console::ScreenView& view, console::KeySink& sink) override {
        Draw(view);
        inner_->WaitForNextFrame(view, sink);
    }
    void Beep() override {}
    void Leave(console::LeaveKind) override {}

protected:
    virtual void Draw(const console::ScreenView& view) = 0;

private:
    std::string name_;
    std::unique_ptr<console::Backend> inner_;
};

}  // namespace terminal_test
