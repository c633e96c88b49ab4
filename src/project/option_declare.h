#pragma once
// ORV_OPTION: declares an option property named exactly as the member that holds it.

/// Inside DeclareProperties: the property Member of class Owner, named after the member.
#define ORV_OPTION(Owner, Member) B.Field(#Member, &Owner::Member)
