/*
 * Registers TBaseUser as a model class without declaring properties for it.
 */
#include "model/user.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TBaseUser)
void TBaseUser::DeclareProperties(TClassBuilder<TBaseUser>&) {}

} // namespace orv
