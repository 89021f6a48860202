#pragma once
// How the forms and their controls appear to assistive technology: a form as a frame or a
// dialog (modal while shown modally), a bevel as decoration that is left out of the tree, the
// help window as a frame.
class TForm;

// Installs the interfaces once; every later call does nothing.
void InstallAccessibility();

// Tells assistive technology that the form's modal state has just changed.
void AnnounceModalChange(TForm* Form);
