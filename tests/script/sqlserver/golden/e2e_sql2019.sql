-- Synchronise Sales's on sqlhost (Update)
SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, CONCAT_NULL_YIELDS_NULL, QUOTED_IDENTIFIER ON
GO
SET NUMERIC_ROUNDABORT OFF
GO
SET XACT_ABORT OFF
GO
SET TRANSACTION ISOLATION LEVEL SERIALIZABLE
GO
BEGIN TRANSACTION
GO
PRINT N'Altering Table sales.OrderLines'
GO
ALTER TABLE [sales].[OrderLines] DROP COLUMN [LineNo]
GO
IF (@@ERROR <> 0) AND (@@TRANCOUNT > 0) ROLLBACK TRANSACTION
IF (@@TRANCOUNT > 0) COMMIT TRANSACTION
GO
IF (@@TRANCOUNT = 0) BEGIN TRANSACTION
GO
PRINT N'Creating dbo.a"b procedure'
GO
CREATE PROCEDURE [dbo].[a"b] AS SELECT N'it''s'
GO
IF (@@ERROR <> 0) AND (@@TRANCOUNT > 0) ROLLBACK TRANSACTION
IF (@@TRANCOUNT > 0) COMMIT TRANSACTION
GO
IF (@@TRANCOUNT = 0) BEGIN TRANSACTION
GO
PRINT N'Creating dbo.a]b table'
GO
CREATE TABLE [dbo].[a]]b] (
   [a"b] [int] NOT NULL,
   [x'y] [nvarchar] (10) COLLATE SQL_Latin1_General_CP1_CI_AS NULL
) 
GO
ALTER TABLE [dbo].[a]]b] SET (LOCK_ESCALATION = DISABLE)
GO
IF (@@ERROR <> 0) AND (@@TRANCOUNT > 0) ROLLBACK TRANSACTION
IF (@@TRANCOUNT > 0) COMMIT TRANSACTION
GO
IF (@@TRANCOUNT = 0) BEGIN TRANSACTION
GO
PRINT N'Altering Table dbo.Customers'
GO
ALTER TABLE [dbo].[Customers] ADD
    [a'b] [nvarchar] (20) COLLATE SQL_Latin1_General_CP1_CI_AS NULL
GO
IF (@@ERROR <> 0) AND (@@TRANCOUNT > 0) ROLLBACK TRANSACTION
IF (@@TRANCOUNT > 0) COMMIT TRANSACTION
GO
IF (@@TRANCOUNT = 0) BEGIN TRANSACTION
GO
PRINT N'Altering Procedure dbo.usp_GetCustomer'
GO
ALTER PROCEDURE dbo.usp_GetCustomer @CustomerID int AS SELECT CustomerID, Name FROM dbo.Customers WHERE CustomerID = @CustomerID
GO
IF (@@ERROR <> 0) AND (@@TRANCOUNT > 0) ROLLBACK TRANSACTION
IF (@@TRANCOUNT > 0) COMMIT TRANSACTION
GO
IF (@@TRANCOUNT = 0) BEGIN TRANSACTION
GO
PRINT N'Altering View sales.vOrderTotals'
GO
ALTER VIEW sales.vOrderTotals AS SELECT CustomerID, SUM(Total) AS Total, COUNT(*) AS Orders FROM sales.Orders GROUP BY CustomerID WITH CHECK OPTION
GO
IF (@@ERROR <> 0) AND (@@TRANCOUNT > 0) ROLLBACK TRANSACTION
IF (@@TRANCOUNT > 0) COMMIT TRANSACTION
GO
IF (@@TRANCOUNT = 0) BEGIN TRANSACTION
GO
PRINT N'Creating Legacy default binding [dbo].[Zero]]Def]'
GO
exec sp_bindefault N'[dbo].[Zero]]Def]', N'[dbo].[a]]b].[a"b]'
GO
PRINT N'Creating Legacy Rule [dbo].[R_Positive]'
GO
exec sp_bindrule N'[dbo].[R_Positive]', N'[dbo].[a]]b].[a"b]'
GO
IF (@@ERROR <> 0) AND (@@TRANCOUNT > 0) ROLLBACK TRANSACTION
IF (@@TRANCOUNT > 0) COMMIT TRANSACTION
GO
PRINT 'Script deployment completed'
GO
-- alert esBad Dropping Column: sales.OrderLines is DROPPING COLUMN "LineNo" and data may be lost.
