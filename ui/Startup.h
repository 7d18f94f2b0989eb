#pragma once
// The program's eight windows, created once in their fixed order and released together.

#include <memory>

#include "ui/Aboutform.h"
#include "ui/Errorform.h"
#include "ui/Grafunit.h"
#include "ui/Graphunit.h"
#include "ui/Impcrit.h"
#include "ui/Koefgurv.h"
#include "ui/Mainform.h"
#include "ui/Optionsform.h"

namespace ocenium::ui {

/// Creates Form1, Form2, Error, Graf, Form3, Form4, GraphForm and AboutBox in this order, all
/// hidden, and hands the main window its seven companions. Members are destroyed in reverse
/// order, so the main window (which owns the state the dialogs refer to) goes last.
struct TWindows {
  TWindows();
  TWindows(const TWindows&) = delete;
  TWindows& operator=(const TWindows&) = delete;

  std::unique_ptr<TForm1> Form1;
  std::unique_ptr<TForm2> Form2;
  std::unique_ptr<TError> Error;
  std::unique_ptr<TGraf> Graf;
  std::unique_ptr<TForm3> Form3;
  std::unique_ptr<TForm4> Form4;
  std::unique_ptr<TGraphForm> GraphForm;
  std::unique_ptr<TAboutBox> AboutBox;
};

}  // namespace ocenium::ui
