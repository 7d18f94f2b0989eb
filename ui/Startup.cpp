#include "ui/Startup.h"

namespace ocenium::ui {

TWindows::TWindows()
    : Form1(std::make_unique<TForm1>()),
      Form2(std::make_unique<TForm2>()),
      Error(std::make_unique<TError>()),
      Graf(std::make_unique<TGraf>()),
      // Both coefficient dialogs belong to the main window and are centred over it.
      Form3(std::make_unique<TForm3>(Form1->State(), Form1->Table(), Form1.get())),
      Form4(std::make_unique<TForm4>(Form1->State(), Form1.get())),
      GraphForm(std::make_unique<TGraphForm>(Form1->State(), Form1->Table())),
      AboutBox(std::make_unique<TAboutBox>()) {
  Form1->SetWindows({Form2.get(), Error.get(), Graf.get(), Form3.get(), Form4.get(),
                     GraphForm.get(), AboutBox.get()});
}

}  // namespace ocenium::ui
