// Quorvane: the Cauchy problem for a system of three ODEs, solved with third-order Kutta
// formulas under step doubling, shown as lists and as a phase portrait.
#include "Application.h"
#include "FloatingPointFaults.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit5.h"

int main(int argc, char** argv) {
    InitFloatingPoint();
    TApplication App(argc, argv);
    Application->Initialize();
    Application->SetTitle("Quorvane");
    Application->CreateForm(Form1);
    Application->CreateForm(Form3);
    Application->CreateForm(Form5);
    return Application->Run();
}
