#include "tav_test.h"
#include "shell/core/program_state.h"

using ProgramStateTest = TavTest;

TEST_F(ProgramStateTest, OneInstanceThatResetsToTheStateBeforeStartUp)
{
    ProgramState &state = programState();
    EXPECT_EQ(&state, &programState());

    state.PrimaryDBPath = "/d/Tav.MDB";
    state.ClothingMode = true;
    state.StockPickListReady = true;
    state.CurrentCompanyCode = "00";
    state.CurrentUserName = "VOLE";
    state.UserRights = "-1 0-1";
    EXPECT_EQ(programState().CurrentUserName, QStringLiteral("VOLE"));

    state.reset();
    EXPECT_TRUE(state.PrimaryDBPath.isEmpty());
    EXPECT_FALSE(state.ClothingMode);
    EXPECT_FALSE(state.SemiColSizeMode);
    EXPECT_FALSE(state.StockPickListReady);
    EXPECT_TRUE(state.CurrentCompanyCode.isEmpty());
    EXPECT_TRUE(state.UserRights.isEmpty());
}
