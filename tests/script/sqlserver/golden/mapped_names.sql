PRINT N'Creating Extended Property for t'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'p','Schema',N'm]''"1','TABLE',N't',NULL,NULL))
exec sp_addextendedproperty N'p', N'v', N'Schema', N'm]''"1', 'TABLE', N't'
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [m]]'"1].[t] TO [u]
GO
-- User Defined Type
exec sp_addtype N'ty', 'int', 'NOT NULL', N'm]''"1'
GO
PRINT N'Dropping User Defined Type m]''"1.ty'
GO
IF TYPE_ID(N'[a''b].[ty]') IS NOT NULL
DROP TYPE [a'b].[ty]
GO
PRINT N'Disable Trigger m]''"1.tr'
GO
DISABLE TRIGGER [m]]'"1].[tr] ON [m]]'"1].[t]
GO
