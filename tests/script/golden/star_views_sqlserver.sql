exec sp_refreshview '[dbo].[V1]'
GO

exec sp_refreshview '[dbo].[V''2]'
GO

exec sp_refreshview '[dbo].[V3]'
GO

exec sp_refreshsqlmodule '[dbo].[F1]'
GO
